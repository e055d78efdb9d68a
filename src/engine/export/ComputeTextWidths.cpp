#include "export/ComputeTextWidths.h"

#include <algorithm>

namespace mirelo {

void ComputeTextWidths(const Table& table, bool exportSelectedOnly, std::vector<uint32_t>& widths,
                       const std::function<void(int)>& showCounter) {
    const int n = table.ColumnCount();
    widths.assign(static_cast<size_t>(n), 0);
    std::vector<size_t> measured;
    for (int p = 0; p < n; ++p) {
        int c = table.DisplayToColumnIndex(p);
        widths[static_cast<size_t>(c)] = static_cast<uint32_t>(table.ColumnName(p).size());
        if (p < MAX_COLUMNS && table.ExportColumnFlags()[static_cast<size_t>(p)])
            measured.push_back(static_cast<size_t>(c));
    }
    int k = 0;
    for (const Record& r : table.Records()) {
        if (exportSelectedOnly && !r.Selected()) continue;
        for (size_t c : measured) {
            size_t len = r.Field(c).size();
            if (len > widths[c]) widths[c] = static_cast<uint32_t>(std::min<size_t>(len, UINT32_MAX));
        }
        if (showCounter && k % 1024 == 0) showCounter(k);
        ++k;
    }
}

}  // namespace mirelo
