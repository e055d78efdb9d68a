#include "engine/export/ImportFile.h"

#include "engine/base/Strings.h"
#include "engine/table/CsvSource.h"
#include "engine/table/ReadHeader.h"

namespace mirelo {

int ImportFile(Table& table, const std::string& path, const FormatChars& chars, const ReadOptions& options) {
    Table::Step step(table, Str(S_STEP_IMPORT));
    const int before = table.RecordCount();
    CsvSource source;
    if (source.Open(path, table.Messages()) != 0) return -99;

    int header = ReadHeader(table, source, chars, false);
    bool recordsRead = false;
    if (header > 0) {
        if (ReadRecords(table, source, chars, options) == 0) return 0;  // cancelled: nothing added
        recordsRead = true;
    }
    const int added = table.RecordCount() - before;
    table.Messages().Message(StrFormat(Str(S_IMPORT_COUNT), added, Str(S_RECORDS_ADDED)), Str(S_IMPORT),
                             MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok);
    if (recordsRead && table.RecordCount() > 0) {
        table.DeselectAll();
        // Nothing to select when the file held only its header.
        table.SelectAndShow(before, 1);
    }
    return header > 0 ? added : header;
}

}  // namespace mirelo
