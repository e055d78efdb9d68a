#include "engine/export/ComputeTextWidths.h"

#include <algorithm>

#include "engine/export/ExportText.h"

namespace mirelo {

void ComputeTextWidths(const Table& table, bool exportSelectedOnly, std::vector<uint32_t>& widths,
                       const std::function<void(int)>& showCounter, const FieldConverter* converter,
                       bool* allAscii) {
    bool ascii = true;
    auto length = [converter, &ascii](std::string_view text) {
        if (!converter) return text.size();
        if (IsAscii(text)) return text.size();
        ascii = false;
        return converter->ConvertedChars(text);
    };
    // A text never has more characters than bytes, so where nothing is converted
    // (or nothing grows: a single-byte file) only a text whose bytes outgrow the
    // width so far is measured: the others are not read at all.
    const bool shrinks = converter && (converter->NeverLonger() || converter->Identity());
    const int n = table.ColumnCount();
    widths.assign(static_cast<size_t>(n), 0);
    std::vector<size_t> measured;
    for (int p = 0; p < n; ++p) {
        int c = table.DisplayToColumnIndex(p);
        widths[static_cast<size_t>(c)] = static_cast<uint32_t>(length(table.ColumnName(p)));
        if (p < MAX_COLUMNS && table.ExportColumnFlags()[static_cast<size_t>(p)])
            measured.push_back(static_cast<size_t>(c));
    }
    int k = 0;
    for (const Record& r : table.Records()) {
        if (exportSelectedOnly && !r.Selected()) continue;
        for (size_t c : measured) {
            std::string_view f = r.Field(c);
            if (shrinks && f.size() <= widths[c]) {
                ascii = false;  // not looked at
                continue;
            }
            size_t len = length(f);
            if (len > widths[c]) widths[c] = static_cast<uint32_t>(std::min<size_t>(len, UINT32_MAX));
        }
        if (showCounter && k % 1024 == 0) showCounter(k);
        ++k;
    }
    if (allAscii) *allAscii = converter ? ascii : false;
}

}  // namespace mirelo
