#include "search/ApplyHeaderFilter.h"

#include <new>
#include <utility>
#include <vector>

#include "search/HiddenRecords.h"
#include "search/ParallelScan.h"
#include "sort/SortState.h"
#include "search/text/MatcherChoice.h"
#include "table/Table.h"

namespace mirelo {
namespace {

struct ColumnFilter {
    size_t column;
    TextMatcher filter;
};

// Step b and c of a filter pass: list behind hidden, then the walk, with pass[i]
// telling for the i-th record of that combined list. Returns the new list index of
// the record in `focusedSlot` of the combined list, or -1.
int Rebuild(Table& t, const std::vector<uint8_t>& pass, int focusedIndex, bool& failed) {
    std::vector<Record>& list = t.Records();
    std::vector<Record>& hidden = t.hiddenRecords;
    const size_t oldHidden = hidden.size();
    hidden.reserve(oldHidden + list.size());  // may throw before anything moved
    const size_t focusedSlot = focusedIndex >= 0 ? oldHidden + static_cast<size_t>(focusedIndex) : SIZE_MAX;
    for (Record& r : list) hidden.push_back(std::move(r));
    list.clear();  // keeps its capacity for the records coming back

    int focusTarget = -1;
    size_t keep = 0;
    for (size_t i = 0; i < hidden.size(); ++i) {
        Record& r = hidden[i];
        if (pass[i] && !failed) {
            try {
                list.push_back(std::move(r));
                if (i == focusedSlot) focusTarget = static_cast<int>(list.size()) - 1;
                continue;
            } catch (const std::bad_alloc&) {
                failed = true;  // r is untouched; it and the rest stay hidden
            }
        }
        if (keep != i) hidden[keep] = std::move(r);
        ++keep;
    }
    hidden.resize(keep);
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
        const std::vector<Record>& hidden = t.hiddenRecords;
        const size_t total = hidden.size() + list.size();
        auto passes = [&](size_t i) {
            const Record& r = i < hidden.size() ? hidden[i] : list[i - hidden.size()];
            for (const ColumnFilter& f : filters)
                if (!f.filter.Matches(r.Field(f.column))) return false;
            return true;
        };
        std::vector<uint8_t> pass;
        try {
            const bool done = RunScan(runner, static_cast<int64_t>(total), [&](ScanControl& control) {
                EvaluateAll(total, pass, Watched(passes, control, false));
            });
            if (!done) return 1;
        } catch (const std::bad_alloc&) {
            return -1;  // nothing moved
        }
        bool failed = false;
        {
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
    } else if (!t.hiddenRecords.empty()) {
        rc = RestoreHiddenRecords(t);
        changed = true;
    }

    if (t.RecordCount() > 0) {
        t.DeselectAll();
        t.SelectAndShow(target < 0 || target >= t.RecordCount() ? 0 : target, 0);
    }
    if (changed) ReSortKeepingModified(t);
    return rc;
}

int FilterCommand(Table& t, HeaderFilterState& state) {
    if (t.filterMode == 2) return -1;
    t.filterMode = t.filterMode == 1 ? 0 : 1;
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

void FilterEditEnded(Table& t) { t.modified = true; }

}  // namespace mirelo
