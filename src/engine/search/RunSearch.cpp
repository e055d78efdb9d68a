/*
 * Finds or counts the records that match a search, without changing the table until RunSearch
 * selects the hit. FindSearchRow either jumps by binary search or scans; the scan numbers its
 * steps from 0 in the order of examination, so both directions share one path and rowOf turns a
 * step back into a row. Counting and scanning use the same RowTest, which keeps their idea of a
 * match identical.
 */
#include "engine/search/RunSearch.h"

#include <algorithm>
#include <vector>

#include "engine/base/Strings.h"
#include "engine/search/MatcherChoice.h"
#include "engine/search/ParallelScan.h"
#include "engine/search/text/AsciiCase.h"
#include "engine/table/Table.h"

namespace mirelo {

int SortedJump(const Table& t, int column, std::string_view text, bool caseSensitive) {
    const int n = t.RecordCount();
    if (n == 0) return -1;
    // The column is used unchecked, so callers must pass a real column index; FindSearchRow rules
    // out the all-fields case first.
    auto field = [&](int row) { return t.RecordAt(row).Field(static_cast<size_t>(column)); };
    if (CompareText(text, field(0), caseSensitive) <= 0) return 0;
    if (CompareText(text, field(n - 1), caseSensitive) >= 0) return n - 1;
    int lo = 0, hi = n - 1;
    // Here field(lo) is below the text and field(hi) is not; the two clamps above establish this
    // and each step keeps it. For a, c, c, f and the text c, mid 1 moves hi to 1 and the loop ends
    // there.
    while (hi - lo > 1) {
        int mid = lo + (hi - lo) / 2;
        if (CompareText(text, field(mid), caseSensitive) > 0)
            lo = mid;
        else
            hi = mid;
    }
    return hi;
}

namespace {

// Whether record `r` matches: the chosen column, or every column in column-index
// order (whatever the display order is) for all fields.
struct RowTest {
    // For a negative column the cast gives a huge value, which does no harm because allFields is
    // then true and column is not read.
    RowTest(const Table& t, const SearchSettings& s)
        : table(t),
          matcher(SearchMatchSpec(s)),
          columns(t.ColumnCount()),
          allFields(s.column < 0 || s.column >= t.ColumnCount()),
          column(static_cast<size_t>(s.column)) {}
    bool operator()(size_t r) const {
        const Record& rec = table.RecordAt(static_cast<int>(r));
        if (!allFields) return matcher.Matches(rec.Field(column));
        for (int c = 0; c < columns; ++c)
            if (matcher.Matches(rec.Field(static_cast<size_t>(c)))) return true;
        return false;
    }
    const Table& table;
    const TextMatcher matcher;
    const int columns;
    const bool allFields;
    const size_t column;
};

}  // namespace

int CountSearchMatches(const Table& t, const SearchSettings& s, IScanRunner* runner) {
    const size_t n = static_cast<size_t>(t.RecordCount());
    if (n == 0) return 0;
    const RowTest test(t, s);
    std::vector<uint8_t> flags;
    const bool finished = RunScan(runner, static_cast<int64_t>(n), [&](ScanControl& control) {
        EvaluateAll(n, flags, Watched(test, control, false));
    });
    // A cancelled scan may leave flags incomplete, so they are not counted.
    if (!finished) return kSearchCancelled;
    return static_cast<int>(std::count(flags.begin(), flags.end(), uint8_t{1}));
}

int FindSearchRow(const Table& t, const SearchSettings& s, const RowProgress& progress, IScanRunner* runner,
                  SearchDirection direction) {
    const int n = t.RecordCount();
    const int columns = t.ColumnCount();
    if (n == 0) return -1;
    const bool allFields = s.column < 0 || s.column >= columns;
    // The jump needs one real column that is also sort key 1; a regular expression has no place in
    // the sort order and is scanned for instead.
    if (s.sortedSearch && !s.regex && !allFields && s.column == t.SortColumns()[0])
        return SortedJump(t, s.column, s.text, s.caseSensitive);

    const int last = n - 1;
    const int focused = t.FocusedIndex();
    // Backwards the mirror image: the row before the focused one, the first row
    // again when the focus is on it, the last row without a focus.
    const bool back = direction == SearchDirection::Backward;
    // With 10 rows and the focus on 4, forward starts at 5 with 5 rows to examine, backward at 3
    // with 4. Forward from row 9 examines row 9 alone.
    const int start =
        back ? (focused > 0 ? focused - 1 : (focused < 0 ? last : 0)) : (focused < last ? focused + 1 : last);
    const size_t count = back ? static_cast<size_t>(start) + 1 : static_cast<size_t>(n - start);
    auto rowOf = [&](size_t k) {
        return back ? static_cast<size_t>(start) - k : static_cast<size_t>(start) + k;
    };
    const RowTest test(t, s);
    // Every 1024th row examined (r a multiple of 1024) shows r + 1, in the order the
    // rows are examined; a watched scan runs away from the calling thread and shows
    // its progress in the runner.
    const int64_t rows = static_cast<int64_t>(count);
    const bool watched = runner && rows >= kWatchedScanRecords;
    auto done = [&](size_t fromK, size_t toK) {
        if (!progress || watched) return;
        const size_t step = kRowProgressInterval;
        if (!back) {
            const size_t from = rowOf(fromK), to = rowOf(toK);
            // Rounds up to the next multiple: a stretch from row 1000 to 2100 shows 1025 and 2049.
            for (size_t r = (from + step - 1) / step * step; r <= to; r += step)
                progress(static_cast<int>(r) + 1);
            return;
        }
        const size_t high = rowOf(fromK), low = rowOf(toK);
        for (size_t r = high / step * step; r >= low; r -= step) {
            progress(static_cast<int>(r) + 1);
            // r is unsigned, so subtracting from 0 would wrap to a huge row and the loop would not
            // end when low is 0.
            if (r < step) break;
        }
    };
    auto testStep = [&](size_t k) { return test(rowOf(k)); };
    // The value count stands for no match, as the steps run from 0 to count - 1.
    size_t hit = count;
    const bool finished = RunScan(watched ? runner : nullptr, rows, [&](ScanControl& control) {
        hit = FindFirstInFileOrder(
            0, count, [&](size_t k) -> const Record& { return t.RecordAt(static_cast<int>(rowOf(k))); },
            Watched(testStep, control, true), done);
    });
    if (!finished) return kSearchCancelled;
    if (hit < count) return static_cast<int>(rowOf(hit));
    return -1;
}

int RunSearch(Table& t, const SearchSettings& s, const RowProgress& progress) {
    // No runner is passed, so the scan cannot be cancelled and a negative row means that nothing
    // was found.
    const int row = FindSearchRow(t, s, progress);
    if (row < 0) {
        ShowOk(t.Messages(), Str(S_END_OF_FILE), Str(S_SEARCH), MsgIcon::Information);
        return -1;
    }
    t.DeselectAll();
    t.SelectAndShow(row, 1);
    return row;
}

}  // namespace mirelo
