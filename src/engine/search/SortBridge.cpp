/*
 * Forwards comparison, full sort and sort reset to the sort code; only the re-sort adds a
 * condition and a layout scope.
 */
#include "search/SortBridge.h"

#include <optional>

#include "sort/CompareByKind.h"
#include "sort/SortState.h"
#include "table/Table.h"

namespace mirelo {

void ReSortKeepingModified(Table& t) {
    if (t.SortColumns()[0] < 0) return;
    // Must be constructed before ReSort and outlive it.
    Table::LayoutScope layout(t);
    ReSort(t);
}

int CompareKind(int kind, std::string_view a, std::string_view b) { return CompareByKind(kind, a, b); }

void FullSortTable(Table& t, bool caseSensitive) { FullSort(t, caseSensitive); }

void ResetSortState(Table& t) { ApplySortState(t, std::nullopt, 0); }

}  // namespace mirelo
