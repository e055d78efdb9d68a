#pragma once
// The Excel workbook export writer (Office Open XML): one sheet, the header row
// bold, frozen and with an autofilter, the columns as wide as on screen, and
// typed cells: numbers, dates and text. Rows are streamed to disk as they come,
// so memory does not grow with the number of records.
//
// The library writes on one thread. So that it does nothing else, the fields
// can be turned into typed cells ahead of it on other threads (PrepareRow:
// numbers parsed, dates as day numbers, texts NUL-terminated), and the library's
// thread only hands the prepared cells to the sheet (WritePrepared).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Messages.h"
#include "engine/table/SafeFileWriter.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace mirelo {

class CXLSXfile {
public:
    // The sheet has 1,048,576 rows: the header row and this many records fit.
    static constexpr int64_t kMaxRecords = 1048575;
    // The most characters a cell holds; texts are cut (in bytes, to be safe) to it.
    static constexpr size_t kMaxText = 32767;

    enum class CellType { Text, Number, Date };
    struct ColumnSpec {
        std::string name;     // UTF-8
        uint32_t pixels = 0;  // width on screen; 0 leaves the sheet's default
        CellType type = CellType::Text;
        bool leadingZeros = false;  // "007" counts as a number (the user said the column is numeric)
        int dateOrder = 0;          // for dates: the date sort kind (D-M-Y, M-D-Y, M-Y)
    };

    explicit CXLSXfile(IMessages& messages) : messages_(messages) {}
    ~CXLSXfile();
    CXLSXfile(const CXLSXfile&) = delete;
    CXLSXfile& operator=(const CXLSXfile&) = delete;

    // Creates the file, the sheet, the column widths and the header row; `records`
    // is the number of rows that will follow (for the autofilter's range).
    // 0, or -1 after reporting the failure.
    int Open(const std::string& path, std::span<const ColumnSpec> columns, int64_t records);
    // Row `row` (1 for the first record); fields in UTF-8. The rows that follow
    // by WritePrepared come after it.
    int WriteRow(int64_t row, std::span<const std::string_view> fields);
    // Appends one record's cells to `out`, typed as its columns ask. Thread-safe
    // once Open has returned.
    void PrepareRow(std::string& out, std::span<const std::string_view> fields) const;
    // Writes prepared records as the next rows, in the order they were appended.
    int WritePrepared(std::string_view cells);
    // Compresses and writes the workbook (the library does it all when it closes,
    // some seconds for a million records) on a thread of its own, while this one
    // keeps the progress window that is open alive. Close reports the outcome.
    void Complete();
    int Close();  // -1 not open, -2 when the file could not be written (reported)

    // Where the library keeps the sheet until it compresses it on Close: $TMPDIR
    // when set, else the target's folder; empty for the library's own choice.
    static std::string TemporaryFolderFor(const std::string& path);

private:
    // The finished workbook takes the target's name (see Open); 0, or the system's error number.
    int PutInPlace();

    IMessages& messages_;
    std::string path_;
    std::string written_;     // the file the library writes: a temporary name beside path_, or path_
    SafeFileWriter replace_;  // holds that temporary file and puts it in place
    std::string tmpdir_;      // the library holds on to the pointer until Close

    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* bold_ = nullptr;
    std::vector<lxw_format*> dateFormats_;
    std::vector<ColumnSpec> columns_;
    std::string cell_;      // the NUL-terminated copy of a header text
    std::string prepared_;  // WriteRow's cells
    int64_t nextRow_ = 1;   // the row WritePrepared writes next
    int error_ = 0;
    bool completed_ = false;
    int closeError_ = 0;  // what the library's close returned
};

// A field that an Excel number holds exactly as written: optional minus, digits
// with an optional fraction and exponent, at most 15 significant digits, no
// white space and, unless `leadingZeros`, no leading zero before a digit
// ("007" is a code, not seven).
bool ParsePlainNumber(std::string_view text, bool leadingZeros, double& value);

// A field of a date column as year, month and day; false when it is no date.
// Two-digit years below 50 are in this century, the others in the last.
bool ParseExportDate(std::string_view text, int dateKind, int& year, int& month, int& day);

}  // namespace mirelo
