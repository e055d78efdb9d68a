#pragma once
// The two ways editing touches the sort state: operations that fix an order by
// hand end the sort, and edits made under an active sort may ask for a re-sort.
#include "table/Table.h"

namespace mirelo {

// The No Sort state: no keys, kinds back to Generic, ascending, header marks
// gone; the document counts as modified.
void ResetSortState(Table& table);

// Sorts the records again under the current state (no keys: nothing moves).
void ReSortTable(Table& table);

// Sort key 1 is in use.
inline bool SortActive(const Table& table) { return table.sortColumns[0] != -1; }

}  // namespace mirelo
