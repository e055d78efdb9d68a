/*
 * Supplies the starting state of the column name dialog and carries out the chosen operation on
 * OK. Setup only reads the table, while AcceptColumnNameDialog changes it inside a Step.
 * RefuseColumnName is not called from either, so a caller that wants the delimiter rule applies it
 * before accepting.
 */
#include "engine/edit/ColumnNameDialog.h"

#include "engine/base/Strings.h"
#include "engine/edit/ColumnOperations.h"
#include "engine/sort/SortState.h"

namespace mirelo {

namespace {

std::string NameOf(const Table& t, int column) {
    // ColumnName takes a display position, hence the conversion from the column index. An index
    // out of range gives an empty name.
    if (column < 0 || column >= t.ColumnCount()) return {};
    return t.ColumnName(t.ColumnIndexToDisplayPosition(column));
}

std::string Title(int verb, int noun) { return std::string(Str(verb)) + " " + Str(noun); }

}  // namespace

ColumnNameDialogSetup SetupColumnNameDialog(const Table& table, ColumnOp op, int column) {
    ColumnNameDialogSetup s;
    switch (op) {
        case ColumnOp::Rename:
            s.title = Title(S_RENAME, S_COLUMN);
            s.text = NameOf(table, column);
            break;
        case ColumnOp::Add:
            s.title = Title(S_ADD, S_COLUMN);
            break;
        case ColumnOp::Remove:
            s.title = Title(S_REMOVE, S_COLUMN);
            s.text = NameOf(table, column);
            s.readOnly = true;
            s.cancelIsDefault = true;
            break;
        case ColumnOp::Duplicate:
            s.title = Title(S_DUPLICATE, S_COLUMN);
            s.text = NameOf(table, column);
            break;
        case ColumnOp::Join:
            s.title = Title(S_JOIN, S_COLUMNS);
            // Columns "First" and "Last" propose "First Last". For the last displayed column there
            // is no second name, and the text ends after the space.
            s.secondColumn = NextDisplayedColumn(table, column);
            s.text = NameOf(table, column) + " " + NameOf(table, s.secondColumn);
            break;
    }
    return s;
}

bool RefuseColumnName(std::string_view name, char headerDelimiter, IMessages& messages) {
    // A delimiter of 0 turns the check off.
    if (headerDelimiter == 0 || name.find(headerDelimiter) == std::string_view::npos) return false;
    ShowError(messages, StrFormat(Str(S_NAME_HAS_HEADER_DELIMITER), headerDelimiter));
    return true;
}

bool AcceptColumnNameDialog(Table& table, ColumnOp op, int column, std::string_view typed) {
    std::string_view name = typed.substr(0, kMaxColumnNameTyped);
    // Remove passes through this test too, so its read-only name must be handed in as `typed`.
    if (name.empty()) return false;
    // In the order of ColumnOp.
    static constexpr int kStepNames[] = {S_STEP_RENAME_COLUMN, S_STEP_ADD_COLUMN, S_STEP_REMOVE_COLUMN,
                                         S_STEP_DUPLICATE_COLUMN, S_STEP_JOIN_COLUMNS};
    // The enum value is the index, so a new ColumnOp needs its step name at the same place in the
    // array.
    Table::Step step(table, Str(kStepNames[static_cast<int>(op)]));
    bool done = false;
    switch (op) {
        case ColumnOp::Rename:
            // RenameColumn returns nothing and ignores a bad index, so the range is tested here to
            // know whether anything was done.
            if (column >= 0 && column < table.ColumnCount()) {
                RenameColumn(table, column, name);
                done = true;
            }
            break;
        case ColumnOp::Add:
            done = AddColumn(table, name) >= 0;
            break;
        case ColumnOp::Remove:
            done = RemoveColumn(table, column);
            break;
        case ColumnOp::Duplicate:
            done = DuplicateColumn(table, column, name) >= 0;
            break;
        case ColumnOp::Join:
            // The partner is looked up again rather than taken from the setup; the display order
            // must not change while the dialog is open, or another column is joined than the one
            // proposed.
            done = JoinColumns(table, column, NextDisplayedColumn(table, column), name);
            break;
    }
    // A refused operation returns before the sort is touched.
    if (!done) return false;
    ApplySortState(table, std::nullopt, 0);
    return true;
}

}  // namespace mirelo
