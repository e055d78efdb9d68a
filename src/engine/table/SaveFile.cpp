#include "table/SaveFile.h"

#include <cstring>

#include "app/Strings.h"
#include "table/SafeFileWriter.h"
#include "table/TextForm.h"

namespace mirelo {

namespace {

int ReportFailure(Table& table, const std::string& path, int err) {
    ShowError(table.Messages(), StrFormat(Str(S_SAVE_FAILED), path.c_str(), std::strerror(err)));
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

}  // namespace

int SaveFile(Table& table, const std::string& path, const FormatChars& chars, int saveFormat,
             const SaveOptions& options) {
    if (saveFormat < 0 || saveFormat > 2) saveFormat = 0;
    if (options.askDelimiterClash && !ConfirmDelimiterClashes(table, chars)) return -1;
    SafeFileWriter writer;
    writer.SetSync(options.sync);
    if (int err = writer.Open(path)) return ReportFailure(table, path, err);
    const FileFormat& form = table.fileFormat;
    if (form.bom == ByteOrderMark::Utf16Le || form.bom == ByteOrderMark::Utf16Be)
        writer.SetUtf16(form.bom == ByteOrderMark::Utf16Be);
    // U+FEFF, which the UTF-16 writer turns into its own mark.
    if (form.bom != ByteOrderMark::None) writer.Buffer().append("\xEF\xBB\xBF");
    AppendHeader(writer.Buffer(), table, chars, saveFormat);
    WriteRecords(writer, table, chars);
    if (int err = writer.Commit()) return ReportFailure(table, path, err);
    // The companion file follows the CSV file, so a failed save touches neither.
    if (saveFormat == 2) WriteCompanionFile(table, path, chars);
    table.saveFormat = saveFormat;
    table.modified = false;
    return 0;
}

}  // namespace mirelo
