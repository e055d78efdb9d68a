#include "edit/SortHooks.h"

namespace mirelo {

void ResetSortState(Table& table) {
    table.sortColumns = {-1, -1, -1};
    table.sortKinds = {1, 1, 1};
    table.sortDescending = false;
    table.modified = true;
    table.Observer().SortStateChanged();
}

void ReSortTable(Table& table) {
    // The sorting subsystem supplies the comparator; until it is linked in, the
    // order stays as it is.
    (void)table;
}

}  // namespace mirelo
