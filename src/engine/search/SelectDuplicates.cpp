/*
 * Selects repeated records by comparing neighbours, which finds whole groups only when equal
 * records stand together; SelectDuplicates therefore sorts first. The dialog step stores the
 * chosen columns as flags on the table, and the comparison reads them back. Comparing runs in
 * parallel slices, selecting afterwards on the calling thread.
 */
#include "engine/search/SelectDuplicates.h"

#include "engine/base/Strings.h"
#include "engine/search/ParallelScan.h"
#include "engine/search/text/AsciiCase.h"
#include "engine/sort/SortState.h"
#include "engine/table/Table.h"

namespace mirelo {

DuplicatesDialogResult AcceptDuplicatesDialog(Table& t, const std::vector<bool>& chosen, bool caseSensitive,
                                              bool& duplicateCaseSensitive) {
    // Stored before any answer, so the choice is kept even when the dialog is cancelled or stays
    // open.
    duplicateCaseSensitive = caseSensitive;
    bool any = false;
    for (int p = 0; p < t.ColumnCount() && p < MAX_COLUMNS; ++p) {
        // A vector shorter than the column count leaves the remaining columns off.
        const bool on = static_cast<size_t>(p) < chosen.size() && chosen[static_cast<size_t>(p)];
        t.SetExportColumnFlag(p, on);
        any = any || on;
    }
    if (!any) return DuplicatesDialogResult::Cancel;
    const MsgAnswer a =
        t.Messages().Message(Str(S_PERFORM_RESORT), {}, MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::Yes);
    return a == MsgAnswer::Yes ? DuplicatesDialogResult::Ok : DuplicatesDialogResult::StayOpen;
}

int SelectSortedDuplicates(Table& t, bool caseSensitive) {
    // The flags go by display position, the fields by column index. With no flag set, all records
    // compare equal and all but the first are selected.
    std::vector<size_t> columns;
    for (int c = 0; c < t.ColumnCount(); ++c)
        if (t.ExportColumnFlags()[static_cast<size_t>(t.ColumnIndexToDisplayPosition(c))])
            columns.push_back(static_cast<size_t>(c));
    const int n = t.RecordCount();
    if (n < 2) return 0;
    // Equality on the chosen fields is an equivalence, so a record equals the first
    // of its group exactly when it equals the record before it.
    // Each record's chosen fields are looked up once and kept for the next one.
    std::vector<uint8_t> same(static_cast<size_t>(n), 0);
    const size_t k = columns.size();
    ParallelSlices(
        static_cast<size_t>(n), kScanSlice,
        [&](size_t begin, size_t end) {
            // Record 0 has no predecessor. A later slice reads the record just before it, so a
            // group crossing the border is not split.
            const size_t from = begin == 0 ? 1 : begin;
            if (from >= end) return;
            std::vector<std::string_view> prev(k), cur(k);
            const Record& first = t.RecordAt(static_cast<int>(from) - 1);
            for (size_t j = 0; j < k; ++j) prev[j] = first.Field(columns[j]);
            for (size_t i = from; i < end; ++i) {
                const Record& r = t.RecordAt(static_cast<int>(i));
                bool equal = true;
                for (size_t j = 0; j < k; ++j) {
                    // Looked up even after a difference, because cur becomes prev for the next
                    // record.
                    cur[j] = r.Field(columns[j]);
                    if (equal) equal = caseSensitive ? cur[j] == prev[j] : EqualNoCase(cur[j], prev[j]);
                }
                // Slices write separate bytes; the packed bits of a vector<bool> would race at
                // their borders.
                same[i] = equal ? 1 : 0;
                prev.swap(cur);
            }
        },
        kScanThreads);
    int selected = 0;
    for (int i = 1; i < n; ++i) {
        if (!same[static_cast<size_t>(i)]) continue;
        t.SetSelected(i, true);
        ++selected;
    }
    return selected;
}

int SelectDuplicates(Table& t, bool caseSensitive) {
    FullSort(t, caseSensitive);
    t.DeselectAll();
    // Taken after the sort, so the index fits the new order.
    const int remembered = t.FocusedIndex();
    const int selected = SelectSortedDuplicates(t, caseSensitive);
    if (selected == 0) {
        ShowOk(t.Messages(), Str(S_NO_RECORDS_FOUND), Str(S_DUPLICATED_RECORDS), MsgIcon::Information);
        t.SelectAndShow(remembered, 0);
        return 0;
    }
    // The loop below needs no bound, since at least one record is selected here.
    int first = 0;
    while (!t.IsSelected(first)) ++first;
    t.SelectAndShow(first, 1 | 0x8000);  // to the second row, the record it repeats above it
    return selected;
}

}  // namespace mirelo
