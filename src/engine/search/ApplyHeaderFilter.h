#pragma once
// The header filter bar at work: rebuilding the list from the filter texts, the
// Filter command's toggle, and the bar's notices.
#include "engine/search/HeaderFilterState.h"

namespace mirelo {

class IScanRunner;
class Table;

// The filter after a change notice from `column`: with any text set, every record
// of the list goes behind the hidden ones and the walk over them brings back, in
// that order, those that pass every non-empty text; with no text, every hidden
// record comes back. Re-sorts (keeping the modified flag) when sort key 1 is set.
// Right after the bar was switched only the last column's notice acts. A regular
// expression in error is left out, as if its text were empty.
// 0, or -1 when memory ran out (no record is lost; some may stay hidden), or 1 when
// the scan was cancelled through `runner` (nothing changed).
int ApplyHeaderFilter(Table& t, HeaderFilterState& state, int column, IScanRunner* runner = nullptr);

// "Filter": switches the bar (filterMode 0 <-> 1) and clears every text, which
// brings every hidden record back. Does nothing (-1) while the extended filter is on.
// The caller shows or hides the bar after t.FilterMode(), without sending notices.
int FilterCommand(Table& t, HeaderFilterState& state);

// The filter button's Filter Options dialog was accepted: store and filter again.
int FilterOptionsFromButton(Table& t, HeaderFilterState& state, int column, const FilterOptions& options,
                            IScanRunner* runner = nullptr);

// The edit of a filter text ended: the document counts as modified.
void FilterEditEnded(Table& t);

}  // namespace mirelo
