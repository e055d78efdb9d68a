#pragma once
// Records that a filter took out of the list wait in Table::hiddenRecords, in the
// order they were taken out, still holding ColumnCount fields.

namespace mirelo {

class Table;

// Appends every hidden record, in order, to the end of the list and empties the
// hidden list. 0, or -1 when memory ran out: what could not be appended stays hidden.
int RestoreHiddenRecords(Table& t);

// Frees every hidden record.
void DiscardHiddenRecords(Table& t);

// Takes selection, focus and mark off the list before records leave it, so that a
// hidden record brings none of them back.
void ClearRowStates(Table& t);

}  // namespace mirelo
