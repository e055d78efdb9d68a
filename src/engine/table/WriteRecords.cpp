#include "table/WriteRecords.h"

#include "table/FormatRecord.h"
#include "table/Progress.h"

namespace mirelo {

int WriteRecords(SafeFileWriter& writer, const Table& table, const FormatChars& chars) {
    Progress progress(table.ProgressSink());
    progress.Begin(table.RecordCount());
    const std::vector<int>& order = table.ColumnOrder();
    const int count = table.ColumnCount();
    // Lines go straight into the writer's buffer: no copy per line.
    std::string& out = writer.Buffer();
    for (const Record& r : table.Records()) {
        FormatRecord(out, r, count, chars.delimiter, chars.quote, &order);
        out.append("\r\n");
        writer.FlushIfFull();
        progress.Advance(1);
    }
    progress.Finish();
    return 0;
}

}  // namespace mirelo
