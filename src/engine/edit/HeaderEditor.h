#pragma once
// The header dialog as a model: the list of column names in display order, the
// selected position, the button rules and the moves. The column name dialog it
// opens is ColumnNameDialog; the owner calls AfterColumnDialog when it closes.
#include <string>
#include <string_view>
#include <vector>

#include "engine/edit/ColumnNameDialog.h"
#include "engine/table/Table.h"

namespace mirelo {

struct HeaderButtons {
    bool add = false;
    bool rename = true;
    bool duplicate = false;
    bool join = false;
    bool remove = false;
    bool moveUp = false;
    bool moveDown = false;
    bool close = true;
};

// c = number of items, s = selected position.
HeaderButtons HeaderButtonStates(int c, int s);

// "Header Edit - [data]" for a document titled data.csv (folder and extension dropped).
std::string HeaderDialogTitle(std::string_view documentTitle);

class HeaderEditor {
public:
    explicit HeaderEditor(Table& table);

    const std::vector<std::string>& Items() const { return items_; }
    int Selected() const { return selected_; }
    void Select(int position);
    HeaderButtons Buttons() const { return HeaderButtonStates(static_cast<int>(items_.size()), selected_); }
    // Column index at the selected position (-1 when the list is empty).
    int SelectedColumn() const;

    // After the column name dialog ran for `op` on the selected column; `done`
    // is its done flag. Picks the position to select and refreshes.
    void AfterColumnDialog(ColumnOp op, bool done);
    // Remove with Shift held: no dialog, the column goes at once.
    bool RemoveAtOnce();
    // Reorder the header only; the records and the sort stay.
    bool MoveUp();
    bool MoveDown();

private:
    void Refresh();

    Table& table_;
    std::vector<std::string> items_;
    int selected_ = 0;
    int countBefore_ = 0;
};

}  // namespace mirelo
