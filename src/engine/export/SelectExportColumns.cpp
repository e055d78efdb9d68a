/*
 * Turns a list of column names into a display order and export flags. With columns A, B, C, D and
 * the names C, A, the order becomes C, A, B, D and only positions 0 and 1 are flagged.
 */
#include "engine/export/SelectExportColumns.h"

namespace mirelo {

int SelectExportColumns(Table& table, const std::vector<std::string>& names, std::string* unknown) {
    const int n = table.ColumnCount();
    std::vector<int> order;
    std::vector<bool> taken(static_cast<size_t>(n), false);
    for (const std::string& name : names) {
        int found = -1;
        // `taken` is indexed by column, not by display position, so a repeated name skips the
        // column it already claimed.
        for (int p = 0; p < n && found < 0; ++p) {
            int c = table.DisplayToColumnIndex(p);
            if (!taken[static_cast<size_t>(c)] && table.ColumnName(p) == name) found = c;
        }
        if (found < 0) {
            if (unknown) *unknown = name;
            return -1;
        }
        taken[static_cast<size_t>(found)] = true;
        order.push_back(found);
    }
    const int chosen = static_cast<int>(order.size());
    for (int p = 0; p < n; ++p) {
        int c = table.DisplayToColumnIndex(p);
        if (!taken[static_cast<size_t>(c)]) order.push_back(c);
    }
    table.SetColumnOrder(order);
    for (int p = 0; p < MAX_COLUMNS; ++p) table.SetExportColumnFlag(p, p < chosen);
    return 0;
}

}  // namespace mirelo
