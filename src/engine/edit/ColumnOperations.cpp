/*
 * Carries out column changes on the table and answers whether they are possible. Each change
 * checks its column indices or the column limit itself before it calls Table. Columns are passed
 * by column index; display positions serve only to find a neighbour and to place a new column.
 */
#include "engine/edit/ColumnOperations.h"

#include <string>
#include <vector>

namespace mirelo {

namespace {

bool ValidColumn(const Table& t, int c) { return c >= 0 && c < t.ColumnCount(); }

Column NewColumn(const Table& t, std::string_view name) {
    Column c;
    // An empty name becomes one space, and the width is then worked out from the name actually
    // stored.
    c.name = name.empty() ? std::string(" ") : std::string(name);
    c.width = t.DefaultColumnWidth(c.name);
    return c;
}

}  // namespace

bool CanAddColumnTo(int columnCount) { return columnCount < MAX_COLUMNS; }
// At least one column must stay: 2 columns allow a removal, 1 does not.
bool CanRemoveColumnFrom(int columnCount) { return columnCount >= 2; }
bool CanJoinColumnAt(int displayPos, int columnCount) {
    // With 3 columns, positions 0 and 1 have a neighbour to join and position 2 has none.
    return displayPos >= 0 && displayPos + 1 < columnCount;
}

bool CanAddColumn(const Table& table) { return CanAddColumnTo(table.ColumnCount()); }

bool CanDuplicateColumn(const Table& table, int column) {
    return ValidColumn(table, column) && CanAddColumnTo(table.ColumnCount());
}

bool CanRemoveColumn(const Table& table, int column) {
    return ValidColumn(table, column) && CanRemoveColumnFrom(table.ColumnCount());
}

bool CanJoinColumns(const Table& table, int column) {
    return ValidColumn(table, column) &&
           CanJoinColumnAt(table.ColumnIndexToDisplayPosition(column), table.ColumnCount());
}

int NextDisplayedColumn(const Table& table, int column) {
    if (!ValidColumn(table, column)) return -1;
    int p = table.ColumnIndexToDisplayPosition(column);
    return table.DisplayToColumnIndex(p + 1);
}

int AddColumn(Table& table, std::string_view name) {
    if (!CanAddColumn(table)) return -1;
    const int n = table.ColumnCount();
    // `n` is read before the insert, when it is one past the last index, so no existing column
    // index changes.
    table.InsertColumnAt(n, NewColumn(table, name), n);
    return n;
}

int DuplicateColumn(Table& table, int source, std::string_view name) {
    if (!CanDuplicateColumn(table, source)) return -1;
    const int n = table.ColumnCount();
    table.InsertColumnAt(n, NewColumn(table, name), n);
    // The new column must exist before it can be filled; `source` still names the same column
    // because the insert was at the end.
    table.CopyColumnFields(source, n);
    return n;
}

void RenameColumn(Table& table, int column, std::string_view name) {
    if (ValidColumn(table, column)) table.SetColumnName(column, name);
}

bool RemoveColumn(Table& table, int column) {
    if (!CanRemoveColumn(table, column)) return false;
    table.RemoveColumnAt(column);
    return true;
}

bool JoinColumns(Table& table, int first, int second, std::string_view name) {
    // The two need not be neighbours. A `second` of -1, as NextDisplayedColumn gives for the last
    // column, is refused here.
    if (!ValidColumn(table, first) || !ValidColumn(table, second) || first == second) return false;
    table.JoinColumnFields(first, second);
    table.SetColumnName(first, name);
    // Removal comes last: the join needs the fields of `second`, and taking out a column with a
    // lower index can shift `first`.
    table.RemoveColumnAt(second);
    return true;
}

}  // namespace mirelo
