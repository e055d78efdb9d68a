/*
 * Fills a table with another one's selected records, turning the source's display order into the
 * target's own column order. Names and selection are read before the target is cleared; the
 * history is cleared and the modified mark set only after the filling.
 */
#include "engine/edit/NewFromSelection.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Progress.h"

namespace mirelo {

int CopySelectionInto(const Table& source, Table& target) {
    std::vector<std::string> names;
    for (int p = 0; p < source.ColumnCount(); ++p) names.push_back(source.ColumnName(p));
    const std::vector<int> rows = source.SelectedIndices();
    target.ClearTable();
    Table::UnrecordedScope quiet(target);
    target.CreateColumns(names);
    target.TakeFileFormOf(source);
    Progress progress(target.ProgressSink());
    progress.Begin(static_cast<int64_t>(rows.size()));
    std::vector<std::string_view> fields(names.size());
    int next = 0;
    for (int r : rows) {
        const Record& rec = source.RecordAt(r);
        for (int p = 0; p < source.ColumnCount(); ++p) {
            const size_t c = static_cast<size_t>(source.DisplayToColumnIndex(p));
            // A record may hold fewer fields than there are columns. The empty view also
            // overwrites what the previous record left in the reused array.
            fields[static_cast<size_t>(p)] = c < rec.size() ? rec.Field(c) : std::string_view();
        }
        // A failed insert only ends the copying: the records so far stay and the steps below still
        // run.
        if (target.InsertRecord(next, fields) < 0) break;
        ++next;
        progress.Advance(1);
    }
    progress.Finish();
    target.SetTableReady(true);
    target.SetSorting(SortingState{});
    target.ClearHistory();
    target.MarkModified();
    return next;
}

}  // namespace mirelo
