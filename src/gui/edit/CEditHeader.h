#pragma once
// The header dialog: the columns in display order with Add, Rename, Duplicate,
// Join, Remove, Move Up, Move Down and Close.
#include <QDialog>

#include "engine/edit/HeaderEditor.h"

class CMirelo01View;
class QListWidget;
class QPushButton;

class CEditHeader : public QDialog {
    Q_OBJECT
public:
    CEditHeader(CMirelo01View& view, QWidget* parent = nullptr);

    mirelo::HeaderEditor& editor() { return editor_; }
    QListWidget* list() const { return list_; }
    QPushButton* button(const char* text) const;

    void Run(mirelo::ColumnOp op);
    void Remove(bool shiftHeld);
    void MoveUp();
    void MoveDown();

private:
    void Refresh();

    CMirelo01View& view_;
    mirelo::HeaderEditor editor_;
    QListWidget* list_;
    bool refreshing_ = false;
};

// False when the view went away meanwhile (its document was closed).
bool OpenHeaderEditor(CMirelo01View& view);
