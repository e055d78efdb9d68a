#include "table/LoadFile.h"

#include <optional>

#include "table/DetectFormat.h"
#include "table/TextForm.h"
#include "table/WriteHeaderLine.h"

namespace mirelo {

int LoadFromSource(Table& table, CsvSource& source, const FormatChars& chars, const ReadOptions& options,
                   HeaderDetails* details) {
    table.SetTableReady(false);
    // Loading builds the table; the history starts at the loaded file.
    std::optional<Table::UnrecordedScope> quiet(std::in_place, table);
    table.origin = Table::Origin{};
    FileFormat format = table.fileFormat;  // the caller's defaults (the preferred encoding)
    const std::string preset = format.encoding;
    format.bom = source.Position() == 0 ? TakeByteOrderMark(source) : ByteOrderMark::None;
    std::string_view body = source.Bytes().substr(source.Position());
    DetectTextForm(body, format);
    format.chars = chars;
    bool detected = false;
    if (options.detect) {
        Detection d = DetectFormatChars(body, chars);
        format.chars = d.chars;
        detected = d.changed;
    }
    const FormatChars& used = format.chars;
    // A lone CR ends a line, unless it is one of the format characters.
    source.SetLoneCrEnds(used.delimiter != '\r' && used.quote != '\r');
    const size_t headerStart = source.Position();
    int count = ReadHeader(table, source, used, true, details);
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
        Table::Origin& o = table.origin;
        o.valid = true;
        o.chars = used;
        o.columns = count;
        o.headerLine.assign(source.Bytes().substr(headerStart, headerEnd - headerStart));
        WriteHeaderLine(o.headerText, table, used, table.SaveFormat());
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
