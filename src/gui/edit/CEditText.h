#pragma once
// The in-window field editor: one field in a multi-line box, with buttons that
// step through the fields and the records.
#include <QDialog>

#include "engine/edit/FieldWindow.h"

class CMirelo01View;
class QMenu;
class QPlainTextEdit;
class QPushButton;

class CEditText : public QDialog {
    Q_OBJECT
public:
    CEditText(CMirelo01View& view, int row, int column, QWidget* parent = nullptr);

    mirelo::FieldWindow& fieldWindow() { return window_; }
    QPlainTextEdit* edit() const { return edit_; }
    QPushButton* button(const char* text) const;
    // The box's context menu as it would show now (the caller owns it).
    QMenu* BuildEditMenu() const;

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Step(void (mirelo::FieldWindow::*step)());
    void Load();

    CMirelo01View& view_;
    mirelo::FieldWindow window_;
    QPlainTextEdit* edit_;
    bool shown_ = false;
};

// False when the view went away meanwhile (its document was closed).
bool OpenFieldWindow(CMirelo01View& view, int row, int column);
