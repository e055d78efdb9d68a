/*
 * Keeps the column names in display order with one selected position, in step with the table as
 * columns change. Refresh rereads the names and stores their count in countBefore_;
 * AfterColumnDialog works out the next selection from that older count. The selection is a display
 * position, which SelectedColumn converts to a column index.
 */
#include "engine/edit/HeaderEditor.h"

#include <algorithm>
#include <filesystem>

#include "engine/base/Strings.h"
#include "engine/edit/ColumnOperations.h"
#include "engine/sort/SortState.h"

namespace mirelo {

HeaderButtons HeaderButtonStates(int c, int s) {
    HeaderButtons b;
    b.remove = c > 1;
    // Joining needs a column after the selected one: with 3 columns, positions 0 and 1 qualify, 2
    // does not.
    b.join = c > 1 && s < c - 1;
    b.moveDown = b.join;
    b.moveUp = c >= 2 && s > 0;
    b.add = c < MAX_COLUMNS;
    b.duplicate = c < MAX_COLUMNS;
    return b;
}

std::string HeaderDialogTitle(std::string_view documentTitle) {
    // stem() drops the folder and the last extension only: "data/a.b.txt" gives "a.b".
    std::string stem = std::filesystem::path(std::string(documentTitle)).stem().string();
    return std::string(Str(S_HEADER_EDIT)) + " - [" + stem + "]";
}

HeaderEditor::HeaderEditor(Table& table) : table_(table) {
    Refresh();
    Select(0);
}

void HeaderEditor::Select(int position) {
    const int c = static_cast<int>(items_.size());
    // An empty list is handled apart because std::clamp is undefined when its upper bound (-1
    // here) lies below the lower one.
    selected_ = c == 0 ? 0 : std::clamp(position, 0, c - 1);
}

int HeaderEditor::SelectedColumn() const {
    return items_.empty() ? -1 : table_.DisplayToColumnIndex(selected_);
}

void HeaderEditor::Refresh() {
    items_.clear();
    for (int p = 0; p < table_.ColumnCount(); ++p) items_.push_back(table_.ColumnName(p));
    countBefore_ = static_cast<int>(items_.size());
}

void HeaderEditor::AfterColumnDialog(ColumnOp op, bool done) {
    if (!done) return;
    const int c = countBefore_;
    int next = selected_;
    switch (op) {
        case ColumnOp::Add:
        case ColumnOp::Duplicate:
            next = c;  // the new last position
            break;
        case ColumnOp::Remove:
            // c - 2 is the last position after the removal: of 4 columns, removing position 3
            // selects 2, removing position 1 keeps 1.
            next = std::min(selected_, c - 2);
            break;
        case ColumnOp::Rename:
        case ColumnOp::Join:
            break;
    }
    // Refresh overwrites countBefore_, so next is computed before it; Select comes after, since it
    // clamps to the new item count.
    Refresh();
    Select(next);
}

bool HeaderEditor::RemoveAtOnce() {
    Table::Step step(table_, Str(S_STEP_REMOVE_COLUMN));
    int column = SelectedColumn();
    if (!RemoveColumn(table_, column)) return false;
    ApplySortState(table_, std::nullopt, 0);
    AfterColumnDialog(ColumnOp::Remove, true);
    return true;
}

bool HeaderEditor::MoveUp() {
    if (selected_ <= 0 || selected_ >= static_cast<int>(items_.size())) return false;
    table_.MoveColumn(selected_, selected_ - 1);
    // The selection follows the moved column to its new position.
    const int next = selected_ - 1;
    Refresh();
    Select(next);
    return true;
}

bool HeaderEditor::MoveDown() {
    if (selected_ < 0 || selected_ >= static_cast<int>(items_.size()) - 1) return false;
    table_.MoveColumn(selected_, selected_ + 1);
    const int next = selected_ + 1;
    Refresh();
    Select(next);
    return true;
}

}  // namespace mirelo
