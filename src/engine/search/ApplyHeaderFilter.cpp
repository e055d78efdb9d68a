#include "engine/search/ApplyHeaderFilter.h"

#include <new>
#include <utility>
#include <vector>

#include "engine/base/Progress.h"
#include "engine/base/Strings.h"
#include "engine/search/HiddenRecords.h"
#include "engine/search/MatcherChoice.h"
#include "engine/search/ParallelScan.h"
#include "engine/sort/SortState.h"
#include "engine/table/Table.h"

namespace mirelo {
namespace {

// From this many records on, the records move with the progress window shown.
constexpr size_t kShownFrom = size_t{1} << 19;

struct ColumnFilter {
    size_t column;
    TextMatcher filter;
};

// Step b and c of a filter pass: the hidden records come back in front of the
// list, then those failing leave it again, with pass[i] telling for the i-th
// record of that combined list. Returns the new list index of the focused
// record, or -1.
int Rebuild(Table& t, const std::vector<uint8_t>& pass, int focusedIndex, bool& failed) {
    const int oldHidden = t.HiddenCount();
    if (t.UnhideRecords(true) < 0) {
        failed = true;  // nothing moved
        return -1;
    }
    const int focusedSlot = focusedIndex >= 0 ? oldHidden + focusedIndex : -1;
    int focusTarget = -1;
    if (focusedSlot >= 0 && pass[static_cast<size_t>(focusedSlot)]) {
        focusTarget = 0;
        for (int i = 0; i < focusedSlot; ++i) focusTarget += pass[static_cast<size_t>(i)] ? 1 : 0;
    }
    if (t.HideRecords(pass) < 0) failed = true;  // all stay in the list
    return focusTarget;
}

}  // namespace

int ApplyHeaderFilter(Table& t, HeaderFilterState& state, int column, IScanRunner* runner) {
    const int columns = t.ColumnCount();
    if (state.filterBarToggled && column < columns - 1) return 0;
    state.filterBarToggled = false;

    const int focused = t.FocusedIndex();
    std::vector<ColumnFilter> filters;
    for (int c = 0; c < columns; ++c) {
        std::string_view text = state.Text(c);
        if (text.empty()) continue;
        TextMatcher m(FilterMatchSpec(text, state.options));
        // An expression in error filters nothing: its box says what is wrong.
        if (m.problem().message.empty()) filters.push_back({static_cast<size_t>(c), std::move(m)});
    }

    int rc = 0;
    bool changed = false;
    int target = focused;
    if (!filters.empty()) {
        // Which records pass, hidden ones first, before anything moves: a scan that is
        // cancelled leaves the table as it was.
        const std::vector<Record>& list = t.Records();
        const std::vector<Record>& hidden = t.HiddenRecords();
        const size_t total = hidden.size() + list.size();
        auto recordAt = [&](size_t i) -> const Record& {
            return i < hidden.size() ? hidden[i] : list[i - hidden.size()];
        };
        auto passes = [&](size_t i) {
            const Record& r = recordAt(i);
            for (const ColumnFilter& f : filters)
                if (!f.filter.Matches(r.Field(f.column))) return false;
            return true;
        };
        const size_t firstColumn = filters.front().column;
        std::vector<uint8_t> pass;
        try {
            const AddressOrder order = OrderByAddress(total, recordAt, 0);
            const bool done = RunScan(runner, static_cast<int64_t>(total), [&](ScanControl& control) {
                EvaluateInAddressOrder(
                    total, pass, order, Watched(passes, control, false),
                    [&](size_t i) { __builtin_prefetch(&recordAt(i)); },
                    [&](size_t i) { recordAt(i).PrefetchEnds(firstColumn); });
            });
            if (!done) return 1;
        } catch (const std::bad_alloc&) {
            return -1;  // nothing moved
        }
        bool failed = false;
        {
            // The records move with the window kept alive (on 160M records that
            // took seconds); once they move the step runs to its end.
            Progress progress(total >= kShownFrom ? t.ProgressSink() : nullptr);
            progress.Begin(0);
            progress.SetCancellable(false);
            Table::ResetScope scope(t);
            ClearRowStates(t);
            try {
                target = Rebuild(t, pass, focused, failed);
                if (target < 0) target = 0;
            } catch (const std::bad_alloc&) {
                failed = true;  // nothing moved
            }
        }
        if (failed) rc = -1;
        changed = true;
    } else if (t.HiddenCount() > 0) {
        rc = RestoreHiddenRecords(t);
        changed = true;
    }

    if (t.RecordCount() > 0) {
        t.DeselectAll();
        t.SelectAndShow(target < 0 || target >= t.RecordCount() ? 0 : target, 0);
    }
    if (changed) ReSortKeepingModified(t);
    uint64_t gaveUp = 0;
    for (const ColumnFilter& f : filters) gaveUp += f.filter.LimitHits();
    ShowRegexLimitNotice(t.Messages(), gaveUp, Str(S_FILTER_OPTIONS));
    return rc;
}

int FilterCommand(Table& t, HeaderFilterState& state) {
    if (t.FilterMode() == 2) return -1;
    t.SetFilterMode(t.FilterMode() == 1 ? 0 : 1);
    state.filterBarToggled = true;
    state.ClearTexts();
    // Clearing the texts sends one notice per column; only the last one acts.
    const int columns = t.ColumnCount();
    int rc = 0;
    for (int c = 0; c < columns; ++c) {
        int r = ApplyHeaderFilter(t, state, c);
        if (r < 0) rc = r;
    }
    return rc;
}

int FilterOptionsFromButton(Table& t, HeaderFilterState& state, int column, const FilterOptions& options,
                            IScanRunner* runner) {
    state.options = options;
    return ApplyHeaderFilter(t, state, column, runner);
}

void FilterEditEnded(Table& t) { t.MarkModified(); }

}  // namespace mirelo
