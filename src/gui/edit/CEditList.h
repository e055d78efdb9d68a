#pragma once
// The in-list field editor: a list under (or over) the cell with the distinct
// values of its column; Enter or a double click stores the chosen one.
#include <QListWidget>
#include <string>

class CMirelo01View;

class CEditList : public QListWidget {
    Q_OBJECT
public:
    CEditList(CMirelo01View& view, int row, int column);
    // Stores the current entry (when accepted) and goes away.
    void Finish(bool accept);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    // The value an entry stands for, as bytes.
    std::string ItemBytes(const QListWidgetItem& item) const;

    CMirelo01View& view_;
    int row_;
    int column_;
    bool finished_ = false;
};

// Starts the editor on a cell unless the view has one open; nothing opens for a
// column without values.
void StartInListEditor(CMirelo01View& view, int row, int column);
