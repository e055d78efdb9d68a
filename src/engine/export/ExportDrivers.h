#pragma once
// The export drivers. One loop serves every format: it collects the exported
// columns (exportColumnFlags, by display position) and records (all, or the
// selected ones), brings the texts into the file's encoding, opens the format's
// writer, feeds it every record with a progress window, and closes it. Each
// driver returns whether the file was created and written.
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

#include "engine/export/ExportFormats.h"
#include "engine/export/ExportText.h"
#include "engine/table/Table.h"

namespace mirelo {

struct ExportJob {
    explicit ExportJob(Table& t) : table(t) {}
    Table& table;
    bool exportSelectedOnly = false;
    // The text encoding the table's bytes are in.
    std::string textEncoding = "UTF-8";
    // The file's encoding for the formats that let the user choose it; empty:
    // the table's own.
    std::string fileEncoding;
    // The status bar's counter pane, fed while the TXT and DBF widths are measured.
    std::function<void(int)> showCounter;
    // Threads that format the records of the text formats and DBF (0: as many as pay).
    unsigned formatThreads = 0;
    // Bytes copied per segment of records scattered over a mapped file (0: from
    // the file's size); tests force small ones.
    uint64_t segmentBytes = 0;

    // What the last export did, for the closing message.
    int64_t recordsExported = 0;
    int64_t recordsOmitted = 0;     // chosen records beyond what the format's sheet holds
    int64_t recordLimit = 0;        // that many records fit
    int omittedNote = 0;            // the string that says so
    bool declined = false;          // the user refused the cut to a sheet's rows
    ExportTextCounts counts;        // texts not written as they were
    std::string fileEncodingShown;  // the file's encoding, as the messages name it
};

// Exports through `format`'s writer. `delimiter` and `quote` serve the
// delimited formats; `now` gives the DBF header's date. Asks first when more
// records are chosen than the format's sheet holds.
bool ExportAs(ExportJob& job, const ExportFormat& format, const std::string& path, char delimiter = ';',
              char quote = '"', std::time_t now = std::time(nullptr));

bool ExportCSV(ExportJob& job, const std::string& path, char delimiter, char quote);
bool ExportTXT(ExportJob& job, const std::string& path);
bool ExportDBF(ExportJob& job, const std::string& path, std::time_t now = std::time(nullptr));
bool ExportXLS(ExportJob& job, const std::string& path);
bool ExportXLSX(ExportJob& job, const std::string& path);
bool ExportHTML(ExportJob& job, const std::string& path);
bool ExportXML(ExportJob& job, const std::string& path);

}  // namespace mirelo
