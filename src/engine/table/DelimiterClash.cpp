#include "table/DelimiterClash.h"

#include <algorithm>
#include <vector>

#include "app/Strings.h"
#include "table/ParallelFor.h"

namespace mirelo {

DelimiterClash FindDelimiterClashes(const Table& table, const FormatChars& chars) {
    DelimiterClash clash;
    if (chars.quote != 0) return clash;
    auto note = [&](int row, int position) {
        if (clash.count++ == 0) {
            clash.firstRow = row;
            clash.firstColumn = position + 1;
        }
    };
    const int n = table.ColumnCount();
    for (int p = 0; p < n; ++p)
        // (An empty name's blank is written so that it splits nothing.)
        if (std::string name = table.ColumnName(p); name != " " && name.find(chars.delimiter) != std::string::npos)
            note(0, p);
    const std::vector<int>& order = table.ColumnOrder();
    const std::vector<Record>& records = table.Records();
    // Blocks of records are scanned side by side; the first clash is the first of
    // the earliest block that has one.
    constexpr size_t kBlock = 65536;
    const size_t blocks = (records.size() + kBlock - 1) / kBlock;
    std::vector<DelimiterClash> found(blocks);
    ParallelFor(blocks, records.size() < 4 * kBlock ? 1 : DefaultThreads(), [&](size_t b) {
        DelimiterClash& c = found[b];
        size_t end = std::min(records.size(), (b + 1) * kBlock);
        for (size_t r = b * kBlock; r < end; ++r) {
            for (int p = 0; p < n; ++p) {
                std::string_view f = records[r].Field(static_cast<size_t>(order[static_cast<size_t>(p)]));
                if (f.find(chars.delimiter) == std::string_view::npos) continue;
                if (c.count++ == 0) {
                    c.firstRow = static_cast<int>(r + 1);
                    c.firstColumn = p + 1;
                }
            }
        }
    });
    for (const DelimiterClash& c : found) {
        if (c.count == 0) continue;
        if (clash.count == 0) {
            clash.firstRow = c.firstRow;
            clash.firstColumn = c.firstColumn;
        }
        clash.count += c.count;
    }
    return clash;
}

bool ConfirmDelimiterClashes(const Table& table, const FormatChars& chars) {
    DelimiterClash clash = FindDelimiterClashes(table, chars);
    if (clash.count == 0) return true;
    std::string text = StrFormat(Str(S_SAVE_DELIMITER_WARNING), clash.count, clash.firstRow, clash.firstColumn);
    return table.Messages().Message(text, Str(S_APP_NAME), MsgIcon::Warning, MsgButtons::YesNo, MsgAnswer::No) ==
           MsgAnswer::Yes;
}

}  // namespace mirelo
