#pragma once
// Stores a sort state in the table and marks the headers, without reordering
// the records (a loaded file keeps its line order).
#include <array>

#include "engine/table/Table.h"

namespace mirelo {

// Keys naming no column of the table (below 0 or not below ColumnCount) become -1;
// kinds outside 1..9 become 1.
void StoreSortState(Table& table, const std::array<int, 3>& columns, const std::array<int, 3>& kinds,
                    bool descending);

}  // namespace mirelo
