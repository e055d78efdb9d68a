#pragma once
// Adding, renaming, duplicating, removing and joining columns. Every record, the
// ones the header filter holds aside included, keeps exactly ColumnCount fields.
// These are the bare changes; the column name dialog (ColumnNameDialog.h) adds
// the name rules, the modified flag and the end of the sort.
#include <string_view>

#include "engine/table/Table.h"

namespace mirelo {

// A new last column (column index and display position n), empty in every
// record; -1 at the column limit. Returns the new column index.
int AddColumn(Table& table, std::string_view name);
// As AddColumn, each record's new field a copy of its field in `source`.
int DuplicateColumn(Table& table, int source, std::string_view name);
void RenameColumn(Table& table, int column, std::string_view name);
// False when it is the last column left.
bool RemoveColumn(Table& table, int column);
// Field of `first` becomes first + " " + second; `second` goes away; `first`
// takes the name. False when either column is missing or both are the same.
bool JoinColumns(Table& table, int first, int second, std::string_view name);

// The column at the display position after `column`'s; -1 when it is the last.
int NextDisplayedColumn(const Table& table, int column);

// Enabling of the column context menu (current column -1: none).
bool CanAddColumn(const Table& table);
// The same rules on the counts the command rules see (a column chosen, at `displayPos`).
bool CanAddColumnTo(int columnCount);
bool CanRemoveColumnFrom(int columnCount);
bool CanJoinColumnAt(int displayPos, int columnCount);
bool CanDuplicateColumn(const Table& table, int column);
bool CanRemoveColumn(const Table& table, int column);
bool CanJoinColumns(const Table& table, int column);

}  // namespace mirelo
