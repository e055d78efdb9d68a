#pragma once
// The sort calls that search, filters and duplicate detection make, in one place.
#include <string_view>

namespace mirelo {

class Table;

// Sorts again with the current sort state when sort key 1 is set, leaving the
// modified flag as it was (a filter changes what is shown, not the data).
void ReSortKeepingModified(Table& t);

// The typed comparison of two field values under a sort kind (1..9).
int CompareKind(int kind, std::string_view a, std::string_view b);

// Clears the sort state and sorts by the columns flagged in exportColumnFlags
// (column-index order, text comparison with or without case).
void FullSortTable(Table& t, bool caseSensitive);

// Resets the sort state to no sort (marks the table modified).
void ResetSortState(Table& t);

}  // namespace mirelo
