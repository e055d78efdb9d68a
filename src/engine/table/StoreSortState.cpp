/*
 * Packs keys, kinds and direction into one SortingState, which Table::SetSorting checks and
 * stores.
 */
#include "engine/table/StoreSortState.h"

namespace mirelo {

void StoreSortState(Table& table, const std::array<int, 3>& columns, const std::array<int, 3>& kinds,
                    bool descending) {
    table.SetSorting(SortingState{columns, kinds, descending});
}

}  // namespace mirelo
