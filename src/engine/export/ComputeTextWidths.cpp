#include "export/ComputeTextWidths.h"

#include <algorithm>

#include "export/ExportText.h"

namespace mirelo {

void ComputeTextWidths(const Table& table, bool exportSelectedOnly, std::vector<uint32_t>& widths,
                       const std::function<void(int)>& showCounter, const FieldConverter* converter) {
    auto length = [converter](std::string_view text) {
        return converter ? converter->ConvertedLength(text) : text.size();
    };
    const int n = table.ColumnCount();
    widths.assign(static_cast<size_t>(n), 0);
    std::vector<size_t> measured;
    for (int p = 0; p < n; ++p) {
        int c = table.DisplayToColumnIndex(p);
        widths[static_cast<size_t>(c)] = static_cast<uint32_t>(length(table.ColumnName(p)));
        if (p < MAX_COLUMNS && table.exportColumnFlags[static_cast<size_t>(p)])
            measured.push_back(static_cast<size_t>(c));
    }
    int k = 0;
    for (const Record& r : table.Records()) {
        if (exportSelectedOnly && !r.Selected()) continue;
        for (size_t c : measured) {
            size_t len = length(r.Field(c));
            if (len > widths[c]) widths[c] = static_cast<uint32_t>(std::min<size_t>(len, UINT32_MAX));
        }
        if (showCounter && k % 1024 == 0) showCounter(k);
        ++k;
    }
}

}  // namespace mirelo
