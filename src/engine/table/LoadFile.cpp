#include "engine/table/LoadFile.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Strings.h"
#include "engine/table/DetectFormat.h"
#include "engine/table/LineSplit.h"
#include "engine/table/StoreSortState.h"
#include "engine/table/TextForm.h"
#include "engine/table/WriteHeaderLine.h"

namespace mirelo {

namespace {

// Columns "Column 1", "Column 2", ... as many as the first line has fields; the
// source stays where it was, so that the first line is read as a record.
int NumberedColumns(Table& table, CsvSource& source, const FormatChars& chars) {
    const size_t start = source.Position();
    std::string_view line;
    if (!source.ReadLine(line)) {
        ShowError(table.Messages(), StrFormat(Str(S_EMPTY_FILE), source.Path().c_str()));
        return -7;
    }
    source.SetPosition(start);
    int count = static_cast<int>(SplitLine(line, chars.delimiter, chars.quote).size());
    if (count > MAX_COLUMNS) {
        ShowError(table.Messages(),
                  StrFormat(Str(S_TOO_MANY_COLUMNS), source.Path().c_str(), count, MAX_COLUMNS));
        return -3;
    }
    if (count == 0) count = 1;
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(std::string(Str(S_COLUMN)) + " " + std::to_string(i));
    table.CreateColumns(names);
    std::array<int, 3> sortColumns{-1, -1, -1};
    std::array<int, 3> sortKinds{1, 1, 1};
    StoreSortState(table, sortColumns, sortKinds, false);
    table.SetSaveFormat(0);
    return count;
}

}  // namespace

int LoadFromSource(Table& table, CsvSource& source, const FormatChars& chars, const ReadOptions& options,
                   HeaderDetails* details) {
    table.SetTableReady(false);
    table.fileStamp = {};
    // Loading builds the table; the history starts at the loaded file.
    std::optional<Table::UnrecordedScope> quiet(std::in_place, table);
    table.origin = Table::Origin{};
    FileFormat format = table.fileFormat;  // the caller's defaults (the preferred encoding)
    const std::string preset = format.encoding;
    const std::string& chosen = options.encoding;
    const bool wide = chosen == "UTF-16LE" || chosen == "UTF-16BE";
    // Detection also takes UTF-16 without its mark, as some programs write it: read
    // as text and saved with the mark, like a file the user says is UTF-16.
    format.bom = source.Position() == 0 ? TakeByteOrderMark(source, options.detect && chosen.empty())
                                        : ByteOrderMark::None;
    if (wide && format.bom != ByteOrderMark::Utf16Le && format.bom != ByteOrderMark::Utf16Be) {
        // UTF-16 without its mark: converted as the user said, and saved with the mark
        // so that it reads back the same.
        if (format.bom == ByteOrderMark::Utf8) source.SetPosition(0);
        TakeUtf16(source, chosen == "UTF-16BE");
        format.bom = chosen == "UTF-16BE" ? ByteOrderMark::Utf16Be : ByteOrderMark::Utf16Le;
    }
    std::string_view body = source.Bytes().substr(source.Position());
    DetectTextForm(body, format);
    if (!chosen.empty()) format.encoding = wide ? "UTF-8" : chosen;
    format.chars = chars;
    format.separatorLine.clear();
    bool detected = false;
    if (options.detect) {
        // A file that names its delimiter on a first line "sep=;" is read with it;
        // the line is no header and goes back into the file on save.
        FormatChars base = chars;
        if (const size_t length = SeparatorLine(body, base)) {
            format.separatorLine.assign(body.substr(0, length));
            source.SetPosition(source.Position() + length);
            body.remove_prefix(length);
        }
        Detection d = DetectFormatChars(body, base, !format.separatorLine.empty());
        format.chars = d.chars;
        detected = d.chars.delimiter != chars.delimiter || d.chars.quote != chars.quote;
    }
    const FormatChars& used = format.chars;
    // A lone CR ends a line, unless it is one of the format characters.
    source.SetLoneCrEnds(used.delimiter != '\r' && used.quote != '\r');
    const size_t headerStart = source.Position();
    int count = options.headerLine ? ReadHeader(table, source, used, true, details)
                                   : NumberedColumns(table, source, used);
    if (count > 0) {
        const size_t headerEnd = source.Position();
        ReadOptions read = options;
        read.original = true;
        if (ReadRecords(table, source, used, read) == 0) {
            table.ClearTable();  // cancelled: no table
            table.origin = Table::Origin{};
            return kLoadCancelled;
        }
        table.fileFormat = format;
        table.fileStamp = source.Stamp();
        Table::Origin& o = table.origin;
        o.valid = true;
        o.chars = used;
        o.columns = count;
        // Without a header line in the file the save writes the one the rules write.
        if (options.headerLine) {
            o.headerLine.assign(source.Bytes().substr(headerStart, headerEnd - headerStart));
            WriteHeaderLine(o.headerText, table, used, table.SaveFormat());
        }
        o.configured = chars;
        o.charsDetected = detected;
        o.encodingFromFile = format.bom != ByteOrderMark::None || format.encoding != preset;
    }
    quiet.reset();
    table.ClearHistory();
    table.SetHistoryTableBytes(source.Bytes().size());
    if (count > 0) {
        table.MarkSaved();
        table.SetTableReady(true);
        if (table.RecordCount() > 0) table.SelectAndShow(0, 0);
    }
    return count;
}

int LoadFile(Table& table, const std::string& path, const FormatChars& chars, const ReadOptions& options,
             HeaderDetails* details) {
    table.ClearTable();
    table.SetTableReady(false);
    CsvSource source;
    CsvSource::OpenOptions open;
    if (options.mapFrom) open.mapFrom = options.mapFrom;
    if (source.Open(path, table.Messages(), open) != 0) return -99;
    return LoadFromSource(table, source, chars, options, details);
}

}  // namespace mirelo
