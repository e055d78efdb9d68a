/*
 * Carries the export choices from the table into the settings and back, and splits file names at
 * the extension dot. None of these functions calls ExportOptionsProblem, so whoever sets a
 * delimiter or quote has to ask it before writing.
 */
#include "engine/export/ExportSettings.h"

#include "engine/base/Strings.h"

namespace mirelo {
namespace {

// Position of the extension's dot in the last path element, npos when none.
size_t ExtensionDot(const std::string& path) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory: /data.old/list has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string::npos;
    return dot;
}

}  // namespace

const char* ExportOptionsProblem(const ExportSettings& s) {
    if (s.delimiter == 0 || s.delimiter == '\n' || s.delimiter == '\r') return Str(S_EXPORT_BAD_DELIMITER);
    if (s.quote == '\n' || s.quote == '\r') return Str(S_EXPORT_BAD_QUOTE);
    if (s.quote != 0 && s.quote == s.delimiter) return Str(S_EXPORT_QUOTE_IS_DELIMITER);
    return nullptr;
}

ExportSettings ExportSettingsFor(const Table& table) {
    ExportSettings s;
    s.columnFlags = table.ExportColumnFlags();
    s.exportSelectedOnly = table.SelectedCount() > 1;
    return s;
}

void SetExportPath(ExportSettings& settings, const std::string& path) {
    settings.exportPath = path;
    size_t dot = ExtensionDot(path);
    // A name ending in a dot also gives an empty extension, since substr may start at the string's
    // end.
    settings.exportExtension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

void CommitExportSettings(Table& table, const ExportSettings& settings) {
    int n = table.ColumnCount();
    // columnFlags holds MAX_COLUMNS entries, so the second bound keeps p inside the array.
    for (int p = 0; p < n && p < MAX_COLUMNS; ++p)
        table.SetExportColumnFlag(p, settings.columnFlags[static_cast<size_t>(p)]);
}

std::string ExportInitialFileName(const std::string& documentPath, const std::string& documentTitle) {
    std::string name = documentPath.empty() ? documentTitle : documentPath;
    size_t dot = ExtensionDot(name);
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

}  // namespace mirelo
