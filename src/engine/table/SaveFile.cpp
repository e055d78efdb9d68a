#include "table/SaveFile.h"

#include <cstring>

#include "app/Strings.h"
#include "table/SafeFileWriter.h"
#include "table/SourceCheck.h"

namespace mirelo {

namespace {

int ReportFailure(Table& table, const std::string& path, int err) {
    ShowError(table.Messages(), StrFormat(Str(S_SAVE_FAILED), path.c_str(), std::strerror(err)));
    return -99;
}

}  // namespace

int SaveFile(Table& table, const std::string& path, const FormatChars& chars, int saveFormat,
             const SaveOptions& options) {
    if (saveFormat < 0 || saveFormat > 2) saveFormat = 0;
    if (options.askDelimiterClash && !ConfirmDelimiterClashes(table, chars)) return -1;
    if (!ConfirmSaveOverChangedSource(table, table.Messages(), path)) return -1;
    SafeFileWriter writer;
    writer.SetSync(options.sync);
    if (int err = writer.Open(path)) return ReportFailure(table, path, err);
    WriteHeaderLine(writer.Buffer(), table, chars, saveFormat);
    WriteRecords(writer, table, chars);
    if (int err = writer.Commit()) return ReportFailure(table, path, err);
    // The companion file follows the CSV file, so a failed save touches neither.
    if (saveFormat == 2) WriteCompanionFile(table, path, chars);
    table.saveFormat = saveFormat;
    table.modified = false;
    return 0;
}

}  // namespace mirelo
