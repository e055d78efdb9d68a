#include "search/SortBridge.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "search/AsciiCase.h"
#include "table/Table.h"

namespace mirelo {

void ReSortKeepingModified(Table& t) {
    if (t.sortColumns[0] < 0) return;
    const bool modified = t.modified;
    // PENDING: the sort engine's ReSort.
    t.modified = modified;
}

int CompareKind(int kind, std::string_view a, std::string_view b) {
    // PENDING: the sort engine's CompareByKind; text kinds only until then.
    return CompareText(a, b, kind == 2);
}

void ResetSortState(Table& t) {
    t.sortColumns = {-1, -1, -1};
    t.sortKinds = {1, 1, 1};
    t.sortDescending = false;
    t.modified = true;
    t.Observer().SortStateChanged();
}

void FullSortTable(Table& t, bool caseSensitive) {
    ResetSortState(t);
    std::vector<size_t> columns;
    for (int c = 0; c < t.ColumnCount(); ++c)
        if (t.exportColumnFlags[static_cast<size_t>(t.ColumnIndexToDisplayPosition(c))])
            columns.push_back(static_cast<size_t>(c));
    std::vector<Record>& list = t.Records();
    std::vector<uint32_t> order(list.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) {
        for (size_t c : columns) {
            const int r = CompareText(list[x].Field(c), list[y].Field(c), caseSensitive);
            if (r) return r < 0;
        }
        return false;
    });
    Table::ResetScope scope(t);
    std::vector<Record> sorted;
    sorted.reserve(list.size());
    for (uint32_t i : order) sorted.push_back(std::move(list[i]));
    list.swap(sorted);
}

}  // namespace mirelo
