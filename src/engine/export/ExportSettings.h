#pragma once
// What the export dialog collects: the field choice (by display position), the
// record choice and the chosen file. The dialog starts from ExportSettingsFor
// and, when the user confirms a file, hands the result to CommitExportSettings.
#include <array>
#include <string>

#include "engine/table/Table.h"

namespace mirelo {

struct ExportSettings {
    std::array<bool, MAX_COLUMNS> columnFlags{};  // item p of the field list is ticked
    bool exportSelectedOnly = false;              // the "Records" choice: "Selected"
    std::string exportPath;                       // full path chosen in the save dialog
    std::string exportExtension;                  // its extension, without the dot
    // The options of the formats that have them (see ExportFormat): the CSV and
    // TAB delimiter and quote (0: none), and the text formats' encoding (empty:
    // the table's own).
    char delimiter = ';';
    char quote = '"';
    std::string fileEncoding;
};

// Why the chosen delimiter and quote cannot make a file, or null when they can.
const char* ExportOptionsProblem(const ExportSettings& settings);

// The dialog's starting state: the table's field choice, and "Selected" exactly
// when more than one record is selected.
ExportSettings ExportSettingsFor(const Table& table);

// Stores the path and its extension (empty when the name has none).
void SetExportPath(ExportSettings& settings, const std::string& path);

// The confirmed field choice becomes the table's.
void CommitExportSettings(Table& table, const ExportSettings& settings);

// The save dialog's initial name: the document's path, or its title when it has
// none, without the extension.
std::string ExportInitialFileName(const std::string& documentPath, const std::string& documentTitle);

}  // namespace mirelo
