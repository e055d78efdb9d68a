#pragma once
// The in-list field editor: a list under (or over) the cell with the distinct
// values of its column; Enter or a double click stores the chosen one.
#include <QListView>
#include <string>
#include <vector>

class CMirelo01View;
class ValueListModel;

class CEditList : public QListView {
    Q_OBJECT
public:
    CEditList(CMirelo01View& view, int row, int column, std::vector<std::string> values);
    // Stores the current entry (when accepted) and goes away.
    void Finish(bool accept);

    int count() const;
    QString text(int entry) const;
    int currentRow() const;
    void setCurrentRow(int entry);
    // The widest entry text, in pixels of the list's font.
    int widestText() const { return widest_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    CMirelo01View& view_;
    ValueListModel* model_;
    int row_;
    int column_;
    int widest_ = 0;
    bool finished_ = false;
};

// Starts the editor on a cell unless the view has one open; nothing opens for a
// column without values. Esc while the values are gathered offers those found so far.
void StartInListEditor(CMirelo01View& view, int row, int column);
