/*
 * Adapts each file-format class to the one IExportWriter interface and lists the formats in a
 * single table, kFormats. A caller finds a row by extension, its Make entry builds the writer, and
 * Open must succeed before records follow. Records reach the file either whole through Write, or
 * in two steps: Format turns the fields into bytes in a caller's buffer and WriteFormatted hands
 * those bytes on. Close ends the file and passes back the format class's result. The file dialog's
 * filter and the readable list of extensions are built from the same table, so they follow its
 * rows and their order.
 */
#include "engine/export/ExportFormats.h"

#include "engine/export/CCSVTable.h"
#include "engine/export/CDBFTable.h"
#include "engine/export/CHTMLTable.h"
#include "engine/export/CTXTTable.h"
#include "engine/export/CXLSXfile.h"
#include "engine/export/CXLSfile.h"
#include "engine/export/CXMLTable.h"
#include "engine/sort/SortKind.h"

namespace mirelo {
namespace {

// The result points into the strings of names and owns no text, so it may be used only while names
// lives and stays unchanged. The callers here pass it straight into a write call while the columns
// are still held.
std::vector<std::string_view> Views(const std::vector<std::string>& names) {
    return std::vector<std::string_view>(names.begin(), names.end());
}

// Delimited text: the column names are the first record.
class CsvWriter final : public IExportWriter {
public:
    CsvWriter(IMessages& m, const ExportOptions& o) : writer_(m), options_(o) {}
    // A failed open returns -1 before anything is written. On success the names go through the
    // same WriteRecord as the data, so they get the same delimiter and quoting, and they must go
    // out here, ahead of the first record.
    int Open(const std::string& path, const ExportColumns& columns) override {
        if (writer_.Open(path, options_.delimiter, options_.quote) != 0) return -1;
        writer_.WriteRecord(Views(columns.names));
        return 0;
    }
    void Write(int64_t, std::span<const std::string_view> fields) override { writer_.WriteRecord(fields); }
    int Close() override { return writer_.Close(); }
    bool FormatsApart() const override { return true; }
    // Const, and it works only in the two strings the caller passes: out receives the record and
    // scratch is working space. Several threads can therefore format different records when each
    // brings its own pair.
    void Format(std::string& out, std::string& scratch,
                std::span<const std::string_view> fields) const override {
        writer_.AppendRecord(out, scratch, fields);
    }
    void WriteFormatted(std::string_view bytes) override { writer_.WriteFormatted(bytes); }

private:
    CCSVTable writer_;
    ExportOptions options_;
};

// The delimited writer with the delimiter fixed to a tab. Everything is forwarded to a CsvWriter,
// so a change to quoting or to the names record there applies here too.
class TabWriter final : public IExportWriter {
public:
    TabWriter(IMessages& m, const ExportOptions& o) : inner_(m, WithTab(o)) {}
    int Open(const std::string& path, const ExportColumns& columns) override {
        return inner_.Open(path, columns);
    }
    void Write(int64_t k, std::span<const std::string_view> fields) override { inner_.Write(k, fields); }
    int Close() override { return inner_.Close(); }
    bool FormatsApart() const override { return true; }
    void Format(std::string& out, std::string& scratch,
                std::span<const std::string_view> fields) const override {
        inner_.Format(out, scratch, fields);
    }
    void WriteFormatted(std::string_view bytes) override { inner_.WriteFormatted(bytes); }

private:
    // Takes the options by value, so the caller's delimiter is left alone and the quote character
    // is kept. Being static, it can run in the constructor's initializer list before inner_
    // exists.
    static ExportOptions WithTab(ExportOptions o) {
        o.delimiter = '\t';
        return o;
    }
    CsvWriter inner_;
};

// Fixed-width text. The column widths must be known at Open, because the names record is laid out
// with them at once. The constructor tells the table whether the text is UTF-8, where one
// character can take several bytes.
class TxtWriter final : public IExportWriter {
public:
    TxtWriter(IMessages& m, const ExportOptions& o) : writer_(m, o.encoding == TextEncodingKind::Utf8) {}
    int Open(const std::string& path, const ExportColumns& columns) override {
        if (writer_.Open(path, columns.widths) != 0) return -1;
        writer_.WriteRecord(Views(columns.names));
        return 0;
    }
    void Write(int64_t, std::span<const std::string_view> fields) override { writer_.WriteRecord(fields); }
    int Close() override { return writer_.Close(); }

    bool FormatsApart() const override { return true; }
    void Format(std::string& out, std::string&, std::span<const std::string_view> fields) const override {
        writer_.AppendRecord(out, fields);
    }
    void WriteFormatted(std::string_view bytes) override { writer_.WriteFormatted(bytes); }

private:
    CTXTTable writer_;
};

class DbfWriter final : public IExportWriter {
public:
    DbfWriter(IMessages& m, const ExportOptions& o) : writer_(m), now_(o.now) {}
    // Names, widths, record count and date are all handed over at the opening, so the count must
    // be final before the first record is written. No names record follows, unlike in the text
    // formats.
    int Open(const std::string& path, const ExportColumns& columns) override {
        return writer_.Open(path, columns.names, columns.widths, static_cast<uint32_t>(columns.recordCount),
                            now_);
    }
    void Write(int64_t, std::span<const std::string_view> fields) override { writer_.WriteRecord(fields); }
    int Close() override { return writer_.Close(); }

    bool FormatsApart() const override { return true; }
    void Format(std::string& out, std::string&, std::span<const std::string_view> fields) const override {
        writer_.AppendRecord(out, fields);
    }
    void WriteFormatted(std::string_view bytes) override { writer_.WriteFormatted(bytes); }

private:
    CDBFTable writer_;
    std::time_t now_;
};

// Row 0 holds the column names, record k is row k + 1.
class XlsWriter final : public IExportWriter {
public:
    XlsWriter(IMessages& m, const ExportOptions&) : writer_(m) {}
    int Open(const std::string& path, const ExportColumns& columns) override {
        if (writer_.Open(path) != 0) return -1;
        writer_.WriteRow(0, Views(columns.names));
        return 0;
    }
    // The only writer here that leaves FormatsApart and Format as the base class has them, so the
    // row is placed by k: record 0 goes to row 1, below the names.
    void Write(int64_t k, std::span<const std::string_view> fields) override {
        writer_.WriteRow(static_cast<int>(k + 1), fields);
    }
    int Close() override { return writer_.Close(); }

private:
    CXLSfile writer_;
};

class XlsxWriter final : public IExportWriter {
public:
    XlsxWriter(IMessages& m, const ExportOptions&) : writer_(m) {}
    int Open(const std::string& path, const ExportColumns& columns) override {
        std::vector<CXLSXfile::ColumnSpec> specs(columns.names.size());
        // Widths, sort kinds and number flags may each be shorter than the names. A column beyond
        // their end gets 0 pixels, sort kind 0 and no number flag, and so keeps the default cell
        // type.
        for (size_t i = 0; i < specs.size(); ++i) {
            CXLSXfile::ColumnSpec& s = specs[i];
            s.name = columns.names[i];
            s.pixels = i < columns.widths.size() ? columns.widths[i] : 0;
            const int kind = i < columns.sortKinds.size() ? columns.sortKinds[i] : 0;
            const bool numbers = i < columns.allNumbers.size() && columns.allNumbers[i];
            // The column's own sort kind is asked before the number flag, so a date column whose
            // values all look like numbers still becomes a date. Only a numeric sort kind sets
            // leadingZeros; a column typed by the flag alone does not.
            if (kind == kSortNumeric) {
                s.type = CXLSXfile::CellType::Number;
                s.leadingZeros = true;
            } else if (kind == kSortDateDMY || kind == kSortDateMDY || kind == kSortDateMY) {
                s.type = CXLSXfile::CellType::Date;
                // The sort kind itself is passed on as the order of day, month and year, so the
                // workbook class depends on the kSortDate values.
                s.dateOrder = kind;
            } else if (numbers) {
                s.type = CXLSXfile::CellType::Number;
            }
        }
        return writer_.Open(path, specs, columns.recordCount);
    }
    void Write(int64_t k, std::span<const std::string_view> fields) override {
        writer_.WriteRow(k + 1, fields);
    }
    int Close() override { return writer_.Close(); }

    // The fields are typed on the formatting threads; this thread only feeds the library.
    bool FormatsApart() const override { return true; }
    // Neither this nor WriteFormatted receives a record number, so prepared rows have to be
    // written in record order, whatever order the threads finish in.
    void Format(std::string& out, std::string&, std::span<const std::string_view> fields) const override {
        writer_.PrepareRow(out, fields);
    }
    void WriteFormatted(std::string_view cells) override { writer_.WritePrepared(cells); }
    void Complete() override { writer_.Complete(); }

private:
    CXLSXfile writer_;
};

// The encoding name is copied at construction because it is needed only later, when Open passes it
// on with the names and widths.
class HtmlWriter final : public IExportWriter {
public:
    HtmlWriter(IMessages& m, const ExportOptions& o) : writer_(m), charset_(o.encodingName) {}
    int Open(const std::string& path, const ExportColumns& columns) override {
        return writer_.Open(path, columns.names, columns.widths, charset_);
    }
    void Write(int64_t, std::span<const std::string_view> fields) override { writer_.WriteRecord(fields); }
    int Close() override { return writer_.Close(); }

    bool FormatsApart() const override { return true; }
    void Format(std::string& out, std::string&, std::span<const std::string_view> fields) const override {
        writer_.AppendRecord(out, fields);
    }
    void WriteFormatted(std::string_view bytes) override { writer_.WriteFormatted(bytes); }

private:
    CHTMLTable writer_;
    std::string charset_;
};

// Column names go to Open and are not written as a record. Column widths play no part in this
// format.
class XmlWriter final : public IExportWriter {
public:
    XmlWriter(IMessages& m, const ExportOptions& o) : writer_(m), encoding_(o.encodingName) {}
    int Open(const std::string& path, const ExportColumns& columns) override {
        return writer_.Open(path, columns.names, encoding_);
    }
    void Write(int64_t, std::span<const std::string_view> fields) override { writer_.WriteRecord(fields); }
    int Close() override { return writer_.Close(); }

    bool FormatsApart() const override { return true; }
    void Format(std::string& out, std::string& scratch,
                std::span<const std::string_view> fields) const override {
        writer_.AppendRecord(out, scratch, fields);
    }
    void WriteFormatted(std::string_view bytes) override { writer_.WriteFormatted(bytes); }

private:
    CXMLTable writer_;
    std::string encoding_;
};

// Each instantiation has the same signature, so a table row selects its writer class without a
// switch. W needs a constructor taking the messages and the options.
template <class W>
std::unique_ptr<IExportWriter> Make(IMessages& m, const ExportOptions& o) {
    return std::make_unique<W>(m, o);
}

constexpr TextEncodingKind kChosen = TextEncodingKind::Utf8;  // unused where the encoding is chosen

// Row order is the order shown in the dialog filter and the extension list. Extensions must be
// capital letters A to Z, since ExportExtensionsText lowers them by plain arithmetic. Text and
// record limits come from the writer classes' own constants; only the two workbook formats have a
// record limit, and with it the two message ids.
const ExportFormat kFormats[] = {
    {"CSV", "CSV File", ExportWidths::None, true, true, kChosen, nullptr, false, 0, false, 0, 0, 0,
     Make<CsvWriter>},
    {"DBF", "dBase IV File", ExportWidths::Measured, false, false, TextEncodingKind::Windows1252,
     "windows-1252", false, CDBFTable::kMaxFieldWidth, false, 0, 0, 0, Make<DbfWriter>},
    {"XLS", "Excel File", ExportWidths::None, false, false, TextEncodingKind::Windows1252, "windows-1252",
     false, CXLSfile::kMaxText, false, CXLSfile::kMaxRecords, S_XLS_TOO_MANY_RECORDS, S_XLS_RECORDS_OMITTED,
     Make<XlsWriter>},
    {"XLSX", "Excel Workbook", ExportWidths::Screen, false, false, TextEncodingKind::Utf8, "UTF-8", true,
     CXLSXfile::kMaxText, true, CXLSXfile::kMaxRecords, S_XLSX_TOO_MANY_RECORDS, S_XLSX_RECORDS_OMITTED,
     Make<XlsxWriter>},
    {"TAB", "TAB File", ExportWidths::None, true, true, kChosen, nullptr, false, 0, false, 0, 0, 0,
     Make<TabWriter>},
    {"HTML", "HTML File", ExportWidths::Screen, false, true, kChosen, nullptr, true, 0, false, 0, 0, 0,
     Make<HtmlWriter>},
    {"TXT", "Text File", ExportWidths::Measured, false, true, kChosen, nullptr, false, 0, false, 0, 0, 0,
     Make<TxtWriter>},
    {"XML", "XML File", ExportWidths::None, false, true, kChosen, nullptr, true, 0, false, 0, 0, 0,
     Make<XmlWriter>},
};

// Folds only a to z, whatever the locale; other bytes must match exactly. Lengths are compared
// first, so "xls" never matches "XLSX".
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

std::span<const ExportFormat> ExportFormats() { return kFormats; }

// Expects the extension without its dot: "csv" finds the CSV row, while ".csv" and an empty text
// give nullptr. The pointer refers to the static table, so the caller must not free it.
const ExportFormat* FindExportFormat(std::string_view extension) {
    for (const ExportFormat& f : kFormats)
        if (SameWordIgnoringCase(extension, f.extension)) return &f;
    return nullptr;
}

// Each format adds a label and a pattern, both closed by a bar, as in "CSV File (*.CSV)|*.CSV|".
// The extra bar after the loop makes the list end in two, which marks its end.
std::string ExportFilterList() {
    std::string list;
    for (const ExportFormat& f : kFormats) {
        list += f.label;
        list += " (*.";
        list += f.extension;
        list += ")|*.";
        list += f.extension;
        list += '|';
    }
    list += '|';
    return list;
}

std::string ExportExtensionsText() {
    std::string text;
    const size_t n = std::size(kFormats);
    for (size_t i = 0; i < n; ++i) {
        // The last entry is joined with "or", the ones between with commas: the text runs ".csv,
        // .dbf" and so on to ".txt or .xml".
        if (i > 0) text += i + 1 == n ? " or " : ", ";
        text += '.';
        for (const char* c = kFormats[i].extension; *c; ++c) text += static_cast<char>(*c - 'A' + 'a');
    }
    return text;
}

}  // namespace mirelo
