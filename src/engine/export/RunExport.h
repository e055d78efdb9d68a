#pragma once
// The export command behind the dialogs: the overwrite question, the writer
// chosen by the file's extension, and the closing message.
#include "engine/base/FormatChars.h"
#include "engine/export/ExportDrivers.h"
#include "engine/export/ExportSettings.h"

namespace mirelo {

enum ExportResult {
    kExported = 0,
    kExportFailed = -1,       // the file could not be created or written (reported)
    kExportDeclined = -2,     // the user kept the existing file or refused a cut
    kExportUnknownType = -3,  // an extension no writer knows: nothing written, nothing shown
};

// Runs the export of settings.exportPath with the records and columns the
// settings and the table's exportColumnFlags choose. `chars` are the program's
// format characters: a TAB export sets the delimiter to tab while it writes and
// puts it back. Returns an ExportResult.
int RunExport(ExportJob& job, const ExportSettings& settings, FormatChars& chars);

// The closing message: the path and "Exported!", then what was not written as it
// stood (records beyond a sheet, characters the file's encoding lacks, bytes that
// were no text, fields cut to the format's limit).
std::string ExportClosingText(const ExportJob& job, const std::string& path);

}  // namespace mirelo
