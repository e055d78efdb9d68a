#include "table/StoreSortState.h"

namespace mirelo {

void StoreSortState(Table& table, const std::array<int, 3>& columns, const std::array<int, 3>& kinds,
                    bool descending) {
    for (size_t k = 0; k < 3; ++k) {
        int c = columns[k];
        table.sortColumns[k] = (c < 0 || c >= table.ColumnCount()) ? -1 : c;
        int kind = kinds[k];
        table.sortKinds[k] = (kind >= 1 && kind <= 9) ? kind : 1;
    }
    table.sortDescending = descending;
    table.Observer().SortStateChanged();
}

}  // namespace mirelo
