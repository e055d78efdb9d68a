#pragma once
// One reader run over arbitrary bytes, shared by the fuzzer and the regression test
// that replays what the fuzzer once found.
//
// Input layout: byte 0 data delimiter, byte 1 header delimiter, byte 2 quote (0 =
// none), byte 3 read mode (threads and chunk size); the rest is the file.
// Checks: no crash or out-of-bounds read (the sanitizers watch), every record has
// ColumnCount fields equal to what the line splitter makes of its bytes (found by
// the plain record-by-record rule, FindRecordEnd), and with a quote character the
// records survive a write and a second read unchanged.
#include <string>
#include <string_view>
#include <vector>

#include "engine/table/FormatRecord.h"
#include "engine/table/LineSplit.h"
#include "engine/table/LoadFile.h"
#include "engine/table/WriteHeaderLine.h"

namespace mirelo::fuzz {

// Empty when all checks hold, else what went wrong.
inline std::string RunReader(std::string_view input) {
    if (input.size() < 4) return {};
    FormatChars chars;
    chars.delimiter = input[0];
    chars.headerDelimiter = input[1];
    chars.quote = input[2];
    unsigned mode = static_cast<unsigned char>(input[3]);
    ReadOptions options;
    options.threads = mode % 8 == 7 ? 3 : 1;  // threads are costly per run: mostly one
    options.chunkBytes = (mode / 4) % 8 == 0 ? 0 : (mode / 4) % 8 * 3;
    std::string_view file = input.substr(4);

    Table table;
    CsvSource source;
    source.Assign(file);
    int columns = LoadFromSource(table, source, chars, options);
    if (columns <= 0) return table.RecordCount() == 0 ? std::string() : "records after a failed header";
    if (columns != table.ColumnCount()) return "column count differs from the result";

    // A byte order mark changes the bytes read (UTF-16 is converted): only the
    // sanitizers' checks apply then.
    if (file.substr(0, 3) == "\xEF\xBB\xBF" || file.substr(0, 2) == "\xFF\xFE" ||
        file.substr(0, 2) == "\xFE\xFF")
        return {};
    // The records as a plain record-by-record reader sees them, header first.
    const bool loneCr = chars.delimiter != '\r' && chars.quote != '\r';
    std::vector<std::string_view> lines;
    size_t end = 0, next = 0, spanned = 0;
    FindLineEnd(file, 0, loneCr, end, next);
    lines.push_back(file.substr(0, end));
    for (size_t pos = next; pos < file.size(); pos = next) {
        FindRecordEnd(file, pos, chars.delimiter, chars.quote, static_cast<size_t>(columns), loneCr, end,
                      next, spanned);
        lines.push_back(file.substr(pos, end - pos));
    }
    if (lines.size() != static_cast<size_t>(table.RecordCount()) + 1)
        return "record count differs from the lines";
    std::vector<std::string> want;
    for (int i = 0; i < table.RecordCount(); ++i) {
        const Record& r = table.RecordAt(i);
        if (r.size() != static_cast<size_t>(columns))
            return "record " + std::to_string(i) + " has a wrong field count";
        SplitToColumns(lines[static_cast<size_t>(i) + 1], want, static_cast<size_t>(columns), chars.delimiter,
                       chars.quote);
        for (size_t f = 0; f < want.size(); ++f)
            if (r.Field(f) != want[f])
                return "record " + std::to_string(i) + " field " + std::to_string(f) + " differs";
    }

    // Quoted writing reads back to the same records (not with degenerate characters).
    if (chars.quote == 0 || chars.quote == chars.delimiter || chars.delimiter == '\n' ||
        chars.delimiter == '\r' || chars.quote == '\n' || chars.quote == '\r')
        return {};
    std::string text;
    WriteHeaderLine(text, table, chars, 0);
    for (const Record& r : table.Records()) {
        FormatRecord(text, r, columns, chars.delimiter, chars.quote, &table.ColumnOrder());
        text += "\r\n";
    }
    // Written bytes that begin as a byte order mark by chance are read in that encoding.
    if (text.substr(0, 3) == "\xEF\xBB\xBF" || text.substr(0, 2) == "\xFF\xFE" ||
        text.substr(0, 2) == "\xFE\xFF")
        return {};
    Table back;
    CsvSource written;
    written.Assign(text);
    if (LoadFromSource(back, written, chars, options) != columns)
        return "written file has another column count";
    if (back.RecordCount() != table.RecordCount()) return "written file has another record count";
    for (int i = 0; i < table.RecordCount(); ++i)
        for (size_t f = 0; f < static_cast<size_t>(columns); ++f)
            if (back.RecordAt(i).Field(f) != table.RecordAt(i).Field(f))
                return "record " + std::to_string(i) + " field " + std::to_string(f) + " changed by writing";
    return {};
}

}  // namespace mirelo::fuzz
