#pragma once
// The export formats in one table: the extension that chooses a format, the
// file-type label of the save dialog, what the common export loop collects for
// the format's writer, and the writer itself. The export dialog, the engine's
// dispatch and the command-line converter all read this table.
#include <cstdint>
#include <ctime>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Messages.h"
#include "engine/base/Strings.h"
#include "engine/export/XmlName.h"

namespace mirelo {

// What the export loop hands a writer before the first record.
struct ExportColumns {
    std::vector<std::string> names;  // exported columns in display order, in the file's encoding
    std::vector<uint32_t> widths;    // measured text widths or screen pixels, as the format asks
    std::vector<int> sortKinds;      // the sort kind of each column's sort key, 0 when it has none
    std::vector<bool> allNumbers;    // every non-empty field is a plain number (formats with typed cells)
    int64_t recordCount = 0;         // records the loop is about to write
};

// The choices that shape a file beside the columns and records.
struct ExportOptions {
    char delimiter = ';';
    char quote = '"';
    std::string encodingName = "UTF-8";  // the file's text encoding
    TextEncodingKind encoding = TextEncodingKind::Utf8;
    std::time_t now = 0;  // the date a DBF header carries
};

// One format's writer behind the common loop.
class IExportWriter {
public:
    virtual ~IExportWriter() = default;
    // Creates the file and writes what comes before the records (the header row
    // included). 0, or -1 after reporting the failure.
    virtual int Open(const std::string& path, const ExportColumns& columns) = 0;
    // Record k (from 0) of the export, one field per exported column.
    virtual void Write(int64_t k, std::span<const std::string_view> fields) = 0;
    // Writes what follows the records and closes. 0, or negative after a report.
    virtual int Close() = 0;
    // The slow part of closing, done while the progress window is still open (the
    // workbook compresses its sheet); Close follows it and reports the outcome.
    virtual void Complete() {}

    // Writers that can turn records into bytes apart from writing them (the text
    // formats their lines, the workbook its typed cells) have that done on several
    // threads: Format appends a record to `out` (thread-safe; `scratch` is the
    // calling thread's), WriteFormatted writes blocks of them in order.
    virtual bool FormatsApart() const { return false; }
    virtual void Format(std::string& out, std::string& scratch,
                        std::span<const std::string_view> fields) const {
        (void)out, (void)scratch, (void)fields;
    }
    virtual void WriteFormatted(std::string_view bytes) { (void)bytes; }
};

enum class ExportWidths { None, Measured, Screen };

struct ExportFormat {
    const char* extension;  // upper case, compared without regard to case
    const char* label;      // "CSV File"
    ExportWidths widths;
    bool delimiterOptions;  // the delimiter and quote choices apply
    bool encodingOption;    // the file's text encoding can be chosen (else `fixedEncoding`)
    TextEncodingKind fixedEncoding;
    const char* fixedEncodingName;
    bool validText;          // the file must hold valid text (UTF-8: U+FFFD for other bytes)
    size_t cellLimit;        // bytes a field may have in the file, 0 for no limit
    bool typedCells;         // wants ExportColumns::allNumbers
    int64_t maxRecords;      // below the header row; 0 for no limit
    int tooManyQuestion;     // "%d records ... at most %d ... first %d?" (with maxRecords)
    int recordsOmittedNote;  // "Only the first %d of %d records ..."
    std::unique_ptr<IExportWriter> (*makeWriter)(IMessages& messages, const ExportOptions& options);
};

std::span<const ExportFormat> ExportFormats();
// The format of an extension (without the dot), ignoring case; null when none.
const ExportFormat* FindExportFormat(std::string_view extension);
// The save dialog's list: "CSV File (*.CSV)|*.CSV|...||", in table order.
std::string ExportFilterList();
// The extensions in lower case for messages: ".csv, .tab, ... or .xml".
std::string ExportExtensionsText();

}  // namespace mirelo
