#pragma once
// The search command: the next record after the focused one whose field (or any
// field) matches, selected and brought into view; no wrap-around.
#include <string_view>

#include "engine/search/RowProgress.h"
#include "engine/search/SearchSettings.h"

namespace mirelo {

class IScanRunner;
class Table;

// The row a search with `s` lands on, or -1: Sorted Search on the column of sort
// key 1 jumps; otherwise the scan from the row after the focused one (the last row
// again when the focus is on it). Nothing is changed or shown.
// Through `runner` a long scan can be cancelled: kSearchCancelled then (and
// `progress` is not called, the runner shows how far it got).
// Backward (Find Previous) examines the rows before the focused one, upwards, and
// stops at the first row; Sorted Search jumps the same way in both directions.
constexpr int kSearchCancelled = -2;
enum class SearchDirection { Forward, Backward };
int FindSearchRow(const Table& t, const SearchSettings& s, const RowProgress& progress = {},
                  IScanRunner* runner = nullptr, SearchDirection direction = SearchDirection::Forward);

// Binary search of `text` in `column` taken as sorted ascending by full-string
// comparison (byte order, or ASCII case folding): the first row whose field is not
// below the text, clamped to the first and last rows. -1 only for an empty table.
int SortedJump(const Table& t, int column, std::string_view text, bool caseSensitive);

// How many records of the whole table a search with `s` matches (the test of the
// scan above, whatever the focus; Sorted Search counts matches too). Through
// `runner` a long count can be cancelled: kSearchCancelled then.
int CountSearchMatches(const Table& t, const SearchSettings& s, IScanRunner* runner = nullptr);

// FindSearchRow, then select the row found (scrolled to the top when it was out of
// sight) or show "End of File". Returns the row, or -1.
int RunSearch(Table& t, const SearchSettings& s, const RowProgress& progress = {});

}  // namespace mirelo
