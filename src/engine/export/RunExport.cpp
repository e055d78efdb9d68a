#include "export/RunExport.h"

#include <filesystem>
#include <string_view>

#include "app/Strings.h"
#include "export/CXLSfile.h"

namespace mirelo {
namespace {

bool SameWordIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

int RunExport(ExportJob& job, const ExportSettings& settings, FormatChars& chars) {
    const std::string& path = settings.exportPath;
    const std::string& ext = settings.exportExtension;
    IMessages& messages = job.table.Messages();
    job.exportSelectedOnly = settings.exportSelectedOnly;
    job.recordsExported = 0;
    job.recordsOmitted = 0;

    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        std::string q = StrFormat(Str(S_FILE_EXISTS_OVERWRITE), path.c_str());
        if (messages.Message(q, Str(S_EXPORT), MsgIcon::Warning, MsgButtons::YesNo, MsgAnswer::No) !=
            MsgAnswer::Yes)
            return kExportDeclined;
    }

    bool written;
    if (SameWordIgnoringCase(ext, "CSV")) {
        written = ExportCSV(job, path, chars.delimiter, chars.quote);
    } else if (SameWordIgnoringCase(ext, "TAB")) {
        char saved = chars.delimiter;
        chars.delimiter = '\t';
        written = ExportCSV(job, path, chars.delimiter, chars.quote);
        chars.delimiter = saved;
    } else if (SameWordIgnoringCase(ext, "HTML")) {
        written = ExportHTML(job, path);
    } else if (SameWordIgnoringCase(ext, "TXT")) {
        written = ExportTXT(job, path);
    } else if (SameWordIgnoringCase(ext, "XLS")) {
        written = ExportXLS(job, path);
    } else if (SameWordIgnoringCase(ext, "XML")) {
        written = ExportXML(job, path);
    } else if (SameWordIgnoringCase(ext, "DBF")) {
        written = ExportDBF(job, path);
    } else {
        return kExportUnknownType;
    }
    if (!written) return job.declined ? kExportDeclined : kExportFailed;

    std::string text = StrFormat(Str(S_EXPORT_DONE), path.c_str(), Str(S_EXPORTED));
    if (job.recordsOmitted > 0) {
        text += "\n\n";
        text += StrFormat(Str(S_XLS_RECORDS_OMITTED), CXLSfile::kMaxRecords,
                          static_cast<int>(job.recordsOmitted + CXLSfile::kMaxRecords));
    }
    ShowOk(messages, text, {}, MsgIcon::Information);
    return kExported;
}

}  // namespace mirelo
