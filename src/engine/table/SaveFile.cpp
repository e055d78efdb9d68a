#include "engine/table/SaveFile.h"

#include <cerrno>
#include <cstring>

#include "engine/base/Strings.h"
#include "engine/table/AdoptSavedFile.h"
#include "engine/table/SafeFileWriter.h"
#include "engine/table/SourceCheck.h"
#include "engine/table/TextForm.h"

namespace mirelo {

namespace {

std::string SizeText(uint64_t bytes) {
    if (bytes < 1024) return StrFormat("%llu bytes", static_cast<unsigned long long>(bytes));
    const char* units[] = {"KB", "MB", "GB", "TB"};
    double v = static_cast<double>(bytes) / 1024;
    int u = 0;
    while (v >= 1024 && u < 3) v /= 1024, ++u;
    return StrFormat("%.*f %s", v < 10 ? 2 : v < 100 ? 1 : 0, v, units[u]);
}

int ReportFailure(Table& table, const std::string& path, int err) {
    ShowSystemError(table.Messages(), path, err);
    return -99;
}

// The header line: as it was read while the rules would write the same header
// as right after the load, else by the rules, ended like the records.
void AppendHeader(std::string& out, const Table& table, const FormatChars& chars, int saveFormat) {
    std::string line;
    WriteHeaderLine(line, table, chars, saveFormat);
    LinePlan plan = PlanLines(table, chars);
    bool last = table.RecordCount() == 0;
    if (plan.originals && line == table.origin.headerText) {
        AppendOriginalLine(out, table.origin.headerLine, last, plan);
        return;
    }
    line.resize(line.size() - 2);  // its CR LF
    out.append(line);
    if (!last || plan.finalLineEnd) out.append(plan.lineEnd);
}

// The file's "sep=" line as it was read, or naming the delimiter the save writes
// with when that changed.
void AppendSeparatorLine(std::string& out, const Table& table, const FormatChars& chars) {
    const std::string& line = table.fileFormat.separatorLine;
    if (line.empty()) return;
    if (line[4] == chars.delimiter) {
        out.append(line);
        return;
    }
    out.append("sep=").push_back(chars.delimiter);
    out.append(LineEndBytes(table.fileFormat.lineEnd));
}

}  // namespace

int SaveFile(Table& table, const std::string& path, const FormatChars& chars, int saveFormat,
             const SaveOptions& options) {
    if (saveFormat < 0 || saveFormat > 2) saveFormat = 0;
    if (options.askDelimiterClash && !ConfirmDelimiterClashes(table, chars)) return -1;
    if (!ConfirmSaveOverChangedSource(table, table.Messages(), path)) return -1;
    SafeFileWriter writer;
    writer.SetSync(options.sync);
    int opened = writer.Open(path);
    if (writer.SweptFiles() > 0)
        table.Messages().Note(StrFormat(Str(S_STALE_TEMP_REMOVED), writer.SweptFiles(), path.c_str(),
                                        SizeText(writer.SweptBytes()).c_str()));
    if (opened != 0) return ReportFailure(table, path, opened);
    const FileFormat& form = table.fileFormat;
    if (form.bom == ByteOrderMark::Utf16Le || form.bom == ByteOrderMark::Utf16Be)
        writer.SetUtf16(form.bom == ByteOrderMark::Utf16Be);
    // U+FEFF, which the UTF-16 writer turns into its own mark.
    if (form.bom != ByteOrderMark::None) writer.Buffer().append("\xEF\xBB\xBF");
    AppendSeparatorLine(writer.Buffer(), table, chars);
    AppendHeader(writer.Buffer(), table, chars, saveFormat);
    const bool utf8 = form.bom != ByteOrderMark::Utf16Le && form.bom != ByteOrderMark::Utf16Be;
    WrittenLines lines;
    if (int written = WriteRecords(writer, table, chars, 0, utf8 ? &lines : nullptr, options.order)) {
        writer.Abort();  // the old file stays as it was
        return written == -2 ? ReportFailure(table, path, ENOMEM) : -1;
    }
    if (int err = writer.Commit()) return ReportFailure(table, path, err);
    table.fileStamp = FileStamp::Of(path);
    if (utf8) AdoptSavedFile(table, path, lines, writer.Offset(), writer.Written(), options.copyAtMost);
    // The companion file follows the CSV file, so a failed save touches neither.
    if (saveFormat == 2) WriteCompanionFile(table, path, chars);
    table.SetSaveFormat(saveFormat);
    table.MarkSaved();
    return 0;
}

}  // namespace mirelo
