#include "table/DelimiterClash.h"

#include "app/Strings.h"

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
        if (table.ColumnName(p).find(chars.delimiter) != std::string::npos) note(0, p);
    const std::vector<int>& order = table.ColumnOrder();
    const std::vector<Record>& records = table.Records();
    for (size_t r = 0; r < records.size(); ++r) {
        for (int p = 0; p < n; ++p) {
            std::string_view f = records[r].Field(static_cast<size_t>(order[static_cast<size_t>(p)]));
            if (f.find(chars.delimiter) != std::string_view::npos) note(static_cast<int>(r + 1), p);
        }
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
