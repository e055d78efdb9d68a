/*
 * Tests every record first and changes the table only afterwards. RunReport fills one byte per
 * record during the scan, then walks that vector on the calling thread to select, copy or hide. A
 * cancelled scan leaves through the early return before the first change. RunExtendedFilter is
 * RunReport in Filter mode, preceded by CloseExtendedFilter unless the user refines.
 */
#include "engine/search/RunReport.h"

#include <new>
#include <string>
#include <vector>

#include "engine/base/Progress.h"
#include "engine/base/Strings.h"
#include "engine/search/HiddenRecords.h"
#include "engine/search/ParallelScan.h"
#include "engine/search/text/Regex.h"
#include "engine/sort/SortState.h"
#include "engine/table/Table.h"

namespace mirelo {
namespace {

// Filter mode: the failing records leave the list for the hidden ones, in list
// order. Out of memory, all stay in the list.
int HideFailing(Table& t, const std::vector<uint8_t>& passes, Progress& progress) {
    Table::ResetScope scope(t);
    ClearRowStates(t);
    int passed = 0;
    // Passes of 1, 0, 1 give 2. If HideRecords reports failure, the count becomes the full list,
    // because nothing was hidden.
    for (uint8_t p : passes) passed += p ? 1 : 0;
    progress.Advance(static_cast<int64_t>(passes.size()));
    if (t.HideRecords(passes) < 0) passed = t.RecordCount();
    return passed;
}

}  // namespace

int RunReport(Table& t, const ExtendedFilterSettings& s, ReportMode mode, const NewDocumentFactory& factory,
              IScanRunner* runner) {
    const int remembered = t.FocusedIndex();
    const int n = t.RecordCount();
    const int columns = t.ColumnCount();
    // Prepared once for all tests. It has to outlive the scan, since the lambda holds it by
    // reference and LimitHits is read from it afterwards.
    const PreparedConditions conditions(s, columns);
    // Which records pass, before anything changes: a cancelled scan changes nothing.
    std::vector<uint8_t> passes;
    auto test = [&](size_t i) { return conditions.Test(t.RecordAt(static_cast<int>(i))); };
    if (!RunScan(runner, n, [&](ScanControl& control) {
            EvaluateAll(static_cast<size_t>(n), passes, Watched(test, control, false));
        }))
        return -1;
    t.DeselectAll();
    ShowRegexLimitNotice(t.Messages(), conditions.LimitHits(),
                         Str(mode == ReportMode::Filter ? S_EXTENDED_FILTER : S_REPORT));
    Progress progress(t.ProgressSink());
    progress.Begin(n);

    int passed = 0;
    Table* target = nullptr;
    bool creationFailed = false;
    if (mode == ReportMode::Filter) {
        passed = HideFailing(t, passes, progress);
    } else {
        // Goes false after the first failed insertion, so the message appears once while the loop
        // still counts the remaining matches and moves the bar.
        bool copying = true;
        std::vector<std::string_view> fields(static_cast<size_t>(columns));
        for (int i = 0; i < n; ++i) {
            const Record& r = t.RecordAt(i);
            if (passes[static_cast<size_t>(i)]) {
                ++passed;
                if (mode == ReportMode::Select) {
                    if (passed == 1)
                        t.SelectAndShow(i, 1);
                    else
                        t.SetSelected(i, true);
                } else if (copying) {
                    if (!target) {
                        // Called at the first passing record, so a report without matches creates
                        // no document. An empty factory is tested first because calling it would
                        // throw.
                        target = factory ? factory(t) : nullptr;
                        if (!target) {
                            ShowOk(t.Messages(), Str(S_ERROR_CREATING_DOCUMENT));
                            creationFailed = true;
                            break;
                        }
                        std::vector<std::string> names;
                        for (int p = 0; p < columns; ++p) names.push_back(t.ColumnName(p));
                        target->ClearTable();
                        target->CreateColumns(names);
                        target->TakeFileFormOf(t);
                    }
                    // Fields are placed by display position, like the column names above: with
                    // display order 2, 0, 1 the new record holds columns 2, 0, 1.
                    for (int p = 0; p < columns; ++p)
                        fields[static_cast<size_t>(p)] =
                            r.Field(static_cast<size_t>(t.DisplayToColumnIndex(p)));
                    if (target->InsertRecord(target->RecordCount(), fields) < 0) {
                        ShowOk(t.Messages(), Str(S_ERROR_ADDING_RECORD));
                        copying = false;
                    }
                }
            }
            progress.Advance(1);
        }
    }
    // Also reached after the break above, so the progress is finished on that path too.
    progress.Finish();

    if (creationFailed) return passed;
    if (passed == 0) {
        ShowOk(t.Messages(), Str(S_NO_RECORDS_FOUND), Str(S_REPORT), MsgIcon::Information);
        t.SelectAndShow(remembered, 0);
        return 0;
    }
    if (mode == ReportMode::NewDocument && target) {
        target->SelectAndShow(0, 0);
        ApplySortState(*target, std::nullopt, 0);
        target->ClearHistory();  // the new document starts here, with nothing to undo
        t.SelectAndShow(remembered, 0);
    } else if (mode == ReportMode::Filter) {
        t.SelectAndShow(0, 0);
    }
    return passed;
}

void CloseExtendedFilter(Table& t) {
    if (t.HiddenCount() > 0) {
        RestoreHiddenRecords(t);
        // Has to follow the restore, so that the returned records are sorted along with the
        // others.
        ReSortKeepingModified(t);
        if (t.FocusedIndex() >= 0) t.ShowRow(t.FocusedIndex(), 0);
    }
    t.SetFilterMode(0);
}

int RunExtendedFilter(Table& t, const ExtendedFilterSettings& s, IScanRunner* runner) {
    // RunReport reads the record count when it starts, so the hidden records must be back before
    // it runs.
    if (!s.refine) CloseExtendedFilter(t);
    const int passed = RunReport(t, s, ReportMode::Filter, {}, runner);
    // Asks for hidden records, not for the result: a cancelled refine returns -1 but still has the
    // records hidden by the earlier filter.
    if (t.HiddenCount() > 0) t.SetFilterMode(2);
    return passed;
}

}  // namespace mirelo
