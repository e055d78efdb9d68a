#include "export/ExportDrivers.h"

#include <span>
#include <string_view>
#include <vector>

#include "app/Strings.h"
#include "export/CCSVTable.h"
#include "export/CDBFTable.h"
#include "export/CHTMLTable.h"
#include "export/CTXTTable.h"
#include "export/CXLSfile.h"
#include "export/CXMLTable.h"
#include "export/ComputeTextWidths.h"
#include "table/Progress.h"

namespace mirelo {
namespace {

// The exported columns in display order: their column indexes and names.
struct ExportedColumns {
    std::vector<int> indexes;
    std::vector<std::string> names;
    std::vector<std::string_view> nameViews;
};

ExportedColumns CollectColumns(const Table& table) {
    ExportedColumns cols;
    int n = table.ColumnCount();
    for (int p = 0; p < n && p < MAX_COLUMNS; ++p) {
        if (!table.ExportColumnFlags()[static_cast<size_t>(p)]) continue;
        cols.indexes.push_back(table.DisplayToColumnIndex(p));
        cols.names.push_back(table.ColumnName(p));
    }
    for (const std::string& s : cols.names) cols.nameViews.push_back(s);
    return cols;
}

int64_t ChosenRecordCount(const ExportJob& job) {
    return job.exportSelectedOnly ? job.table.SelectedCount() : job.table.RecordCount();
}

// Feeds at most `limit` of the chosen records to `write(k, fields)` in list
// order, with the progress window; one field list is reused for every record.
template <class Write>
void FeedRecords(ExportJob& job, const std::vector<int>& columns, int64_t limit, Write&& write) {
    Progress progress(job.table.ProgressSink());
    progress.Begin(limit);
    std::vector<std::string_view> fields(columns.size());
    int64_t k = 0;
    for (const Record& r : job.table.Records()) {
        if (k >= limit) break;
        if (job.exportSelectedOnly && !r.Selected()) continue;
        for (size_t i = 0; i < columns.size(); ++i) fields[i] = r.Field(static_cast<size_t>(columns[i]));
        write(k, std::span<const std::string_view>(fields));
        progress.Advance(1);
        ++k;
    }
    progress.Finish();
    job.recordsExported = k;
}

// The measured widths of the exported columns, in display order.
std::vector<uint32_t> MeasuredWidths(ExportJob& job, const ExportedColumns& cols) {
    std::vector<uint32_t> all(static_cast<size_t>(job.table.ColumnCount()));
    ComputeTextWidths(job.table, job.exportSelectedOnly, all, job.showCounter);
    std::vector<uint32_t> widths;
    for (int c : cols.indexes) widths.push_back(all[static_cast<size_t>(c)]);
    return widths;
}

}  // namespace

bool ExportCSV(ExportJob& job, const std::string& path, char delimiter, char quote) {
    ExportedColumns cols = CollectColumns(job.table);
    CCSVTable writer(job.table.Messages());
    if (writer.Open(path, delimiter, quote) != 0) return false;
    writer.WriteRecord(cols.nameViews);
    FeedRecords(job, cols.indexes, ChosenRecordCount(job),
                [&](int64_t, std::span<const std::string_view> f) { writer.WriteRecord(f); });
    return writer.Close() == 0;
}

bool ExportTXT(ExportJob& job, const std::string& path) {
    ExportedColumns cols = CollectColumns(job.table);
    std::vector<uint32_t> widths = MeasuredWidths(job, cols);
    CTXTTable writer(job.table.Messages());
    if (writer.Open(path, widths) != 0) return false;
    writer.WriteRecord(cols.nameViews);
    FeedRecords(job, cols.indexes, ChosenRecordCount(job),
                [&](int64_t, std::span<const std::string_view> f) { writer.WriteRecord(f); });
    return writer.Close() == 0;
}

bool ExportDBF(ExportJob& job, const std::string& path, std::time_t now) {
    ExportedColumns cols = CollectColumns(job.table);
    std::vector<uint32_t> widths = MeasuredWidths(job, cols);
    int64_t count = ChosenRecordCount(job);
    CDBFTable writer(job.table.Messages());
    if (writer.Open(path, cols.names, widths, static_cast<uint32_t>(count), now) != 0) return false;
    FeedRecords(job, cols.indexes, count,
                [&](int64_t, std::span<const std::string_view> f) { writer.WriteRecord(f); });
    return writer.Close() == 0;
}

bool ExportXLS(ExportJob& job, const std::string& path) {
    ExportedColumns cols = CollectColumns(job.table);
    int64_t count = ChosenRecordCount(job);
    job.recordsOmitted = 0;
    job.declined = false;
    if (count > CXLSfile::kMaxRecords) {
        const int max = CXLSfile::kMaxRecords;
        std::string q = StrFormat(Str(S_XLS_TOO_MANY_RECORDS), static_cast<int>(count), max, max);
        if (job.table.Messages().Message(q, Str(S_EXPORT), MsgIcon::Warning, MsgButtons::YesNo,
                                         MsgAnswer::No) != MsgAnswer::Yes) {
            job.declined = true;
            return false;
        }
        job.recordsOmitted = count - max;
        count = max;
    }
    CXLSfile writer(job.table.Messages());
    if (writer.Open(path) != 0) return false;
    writer.WriteRow(0, cols.nameViews);
    FeedRecords(job, cols.indexes, count, [&](int64_t k, std::span<const std::string_view> f) {
        writer.WriteRow(static_cast<int>(k + 1), f);
    });
    return writer.Close() == 0;
}

bool ExportHTML(ExportJob& job, const std::string& path) {
    ExportedColumns cols = CollectColumns(job.table);
    std::vector<uint32_t> widths;
    for (int c : cols.indexes) {
        int w = job.table.ColumnAt(c).width;
        widths.push_back(w > 0 ? static_cast<uint32_t>(w) : 0u);
    }
    CHTMLTable writer(job.table.Messages());
    if (writer.Open(path, cols.names, widths) != 0) return false;
    FeedRecords(job, cols.indexes, ChosenRecordCount(job),
                [&](int64_t, std::span<const std::string_view> f) { writer.WriteRecord(f); });
    return writer.Close() == 0;
}

bool ExportXML(ExportJob& job, const std::string& path) {
    ExportedColumns cols = CollectColumns(job.table);
    CXMLTable writer(job.table.Messages());
    if (writer.Open(path, cols.names, job.textEncoding) != 0) return false;
    FeedRecords(job, cols.indexes, ChosenRecordCount(job),
                [&](int64_t, std::span<const std::string_view> f) { writer.WriteRecord(f); });
    return writer.Close() == 0;
}

}  // namespace mirelo
