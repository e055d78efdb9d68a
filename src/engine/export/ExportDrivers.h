#pragma once
// The six export drivers: each collects the exported columns (exportColumnFlags,
// by display position) and records (all, or the selected ones), opens its
// writer, feeds it the header and every record with a progress window, and
// closes it. Each returns whether the file was created and written.
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

#include "table/Table.h"

namespace mirelo {

struct ExportJob {
    explicit ExportJob(Table& t) : table(t) {}
    Table& table;
    bool exportSelectedOnly = false;
    // The text encoding the table's bytes are in (the GUI's preference).
    std::string textEncoding = "UTF-8";
    // The status bar's counter pane, fed while the TXT and DBF widths are measured.
    std::function<void(int)> showCounter;
    // Set by ExportXLS when the sheet holds fewer records than were chosen.
    int64_t recordsExported = 0;
    int64_t recordsOmitted = 0;
    bool declined = false;  // the user refused the cut to a sheet's rows
};

bool ExportCSV(ExportJob& job, const std::string& path, char delimiter, char quote);
bool ExportTXT(ExportJob& job, const std::string& path);
bool ExportDBF(ExportJob& job, const std::string& path, std::time_t now = std::time(nullptr));
// Asks first when more records are chosen than a sheet's rows hold.
bool ExportXLS(ExportJob& job, const std::string& path);
bool ExportHTML(ExportJob& job, const std::string& path);
bool ExportXML(ExportJob& job, const std::string& path);

}  // namespace mirelo
