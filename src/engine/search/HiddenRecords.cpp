#include "search/HiddenRecords.h"

#include <new>
#include <vector>

#include "table/Table.h"

namespace mirelo {

void ClearRowStates(Table& t) {
    t.DeselectAll();
    t.SetFocus(-1);
    t.SetSelectionMark(-1);
}

int RestoreHiddenRecords(Table& t) {
    if (t.hiddenRecords.empty()) return 0;
    std::vector<Record>& list = t.Records();
    std::vector<Record>& hidden = t.hiddenRecords;
    Table::ResetScope scope(t);
    size_t moved = 0;
    int rc = 0;
    try {
        list.reserve(list.size() + hidden.size());
    } catch (const std::bad_alloc&) {
        // Fall through: append what fits, one at a time.
    }
    for (; moved < hidden.size(); ++moved) {
        try {
            list.push_back(std::move(hidden[moved]));
        } catch (const std::bad_alloc&) {
            rc = -1;
            break;
        }
    }
    hidden.erase(hidden.begin(), hidden.begin() + static_cast<std::ptrdiff_t>(moved));
    return rc;
}

void DiscardHiddenRecords(Table& t) {
    t.hiddenRecords.clear();
    t.hiddenRecords.shrink_to_fit();
}

}  // namespace mirelo
