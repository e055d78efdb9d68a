/*
 * Carries one export from the settings to the closing message. RunExport resets the job's record
 * counters, picks the writer by extension, asks before overwriting and hands the job to ExportAs.
 * What happened during writing is read back from the job: `declined` separates a refusal from a
 * failure, and the counters give ExportClosingText its extra paragraphs. That text is shown only
 * after a successful write.
 */
#include "engine/export/RunExport.h"

#include <filesystem>
#include <string_view>

#include "engine/base/Strings.h"
#include "engine/export/ExportFormats.h"

namespace mirelo {

std::string ExportClosingText(const ExportJob& job, const std::string& path) {
    std::string text = StrFormat(Str(S_EXPORT_DONE), path.c_str(), Str(S_EXPORTED));
    auto add = [&](const std::string& line) {
        text += "\n\n";
        text += line;
    };
    // The note receives the limit and the total: a limit of 1000 with 50 records omitted gives
    // 1000 and 1050.
    if (job.recordsOmitted > 0)
        add(StrFormat(Str(job.omittedNote), static_cast<int>(job.recordLimit),
                      static_cast<int>(job.recordsOmitted + job.recordLimit)));
    const ExportTextCounts& c = job.counts;
    if (c.unrepresentableChars > 0)
        add(StrFormat(Str(S_EXPORT_UNREPRESENTABLE), static_cast<long long>(c.unrepresentableChars),
                      static_cast<long long>(c.unrepresentableFields), job.fileEncodingShown.c_str()));
    if (c.invalidSequences > 0)
        add(StrFormat(Str(S_EXPORT_INVALID_TEXT), static_cast<long long>(c.invalidSequences),
                      static_cast<long long>(c.invalidFields), job.fileEncodingShown.c_str()));
    if (c.cutFields > 0)
        add(StrFormat(Str(S_EXPORT_CUT), static_cast<long long>(c.cutFields), static_cast<int>(c.cutLimit)));
    return text;
}

int RunExport(ExportJob& job, const ExportSettings& settings, FormatChars& chars) {
    const std::string& path = settings.exportPath;
    IMessages& messages = job.table.Messages();
    job.exportSelectedOnly = settings.exportSelectedOnly;
    job.recordsExported = 0;
    job.recordsOmitted = 0;

    // Looked up before the overwrite question, so an unknown extension ends without any dialog.
    const ExportFormat* format = FindExportFormat(settings.exportExtension);
    if (!format) return kExportUnknownType;

    std::error_code ec;
    // With an error_code the check does not throw; a path that cannot be examined counts as
    // absent, and no question is asked.
    if (std::filesystem::exists(path, ec)) {
        std::string q = StrFormat(Str(S_FILE_EXISTS_OVERWRITE), path.c_str());
        if (messages.Message(q, Str(S_EXPORT), MsgIcon::Warning, MsgButtons::YesNo, MsgAnswer::No) !=
            MsgAnswer::Yes)
            return kExportDeclined;
    }

    // TAB writes with the tab character; the delimiter setting itself stays.
    if (!ExportAs(job, *format, path, chars.delimiter, chars.quote))
        return job.declined ? kExportDeclined : kExportFailed;
    ShowOk(messages, ExportClosingText(job, path), {}, MsgIcon::Information);
    return kExported;
}

}  // namespace mirelo
