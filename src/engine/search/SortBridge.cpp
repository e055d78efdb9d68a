#include "search/SortBridge.h"

#include "table/Table.h"

namespace mirelo {

void ReSortKeepingModified(Table& t) {
    if (t.sortColumns[0] < 0) return;
    const bool modified = t.modified;
    // Wired to the sort engine's ReSort once it is in the tree.
    t.modified = modified;
}

}  // namespace mirelo
