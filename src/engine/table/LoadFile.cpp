#include "table/LoadFile.h"

namespace mirelo {

int LoadFromSource(Table& table, CsvSource& source, const FormatChars& chars, const ReadOptions& options,
                   HeaderDetails* details) {
    table.SetTableReady(false);
    int count;
    {
        // Loading builds the table; the history starts at the loaded file.
        Table::UnrecordedScope quiet(table);
        count = ReadHeader(table, source, chars, true, details);
        if (count > 0) ReadRecords(table, source, chars, options);
    }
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
