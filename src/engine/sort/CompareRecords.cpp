/*
 * Compares two records field by field with the comparators of CompareByKind.h, either along up to
 * three sort keys or over a set of flagged columns. MaskedColumnFlags prepares the flags for
 * CompareMaskedFields, turning flags kept by display position into flags by column index, the
 * numbering that Record::Field is called with.
 */
#include "engine/sort/CompareRecords.h"

#include "engine/sort/CompareByKind.h"

namespace mirelo {

int CompareRecords(const Record& a, const Record& b, const SortSpec& sortSpec) {
    int result = 0;
    for (int k = 0; k < 3; ++k) {
        const int column = sortSpec.columns[k];
        if (column < 0) break;
        result = CompareByKind(sortSpec.kinds[k], a.Field(static_cast<size_t>(column)),
                               b.Field(static_cast<size_t>(column)));
        if (result != 0) break;
    }
    // Negating the sign, not the value: -INT_MIN would overflow.
    if (sortSpec.descending) return result < 0 ? 1 : (result > 0 ? -1 : 0);
    return result;
}

int CompareMaskedFields(const Record& a, const Record& b, int columnCount, bool caseSensitive,
                        const std::vector<bool>& flagsByColumn) {
    for (int i = 0; i < columnCount; ++i) {
        // Columns past the end of the flags count as not set, so a vector shorter than columnCount
        // is accepted.
        if (static_cast<size_t>(i) >= flagsByColumn.size() || !flagsByColumn[static_cast<size_t>(i)])
            continue;
        std::string_view x = a.Field(static_cast<size_t>(i)), y = b.Field(static_cast<size_t>(i));
        int r = caseSensitive ? CompareCaseSensitive(x, y) : CompareGeneric(x, y);
        if (r != 0) return r;
    }
    return 0;
}

std::vector<bool> MaskedColumnFlags(const Table& table, const std::array<bool, MAX_COLUMNS>& flagsByDisplay) {
    const int n = table.ColumnCount();
    std::vector<bool> flags(static_cast<size_t>(n), false);
    for (int c = 0; c < n; ++c) {
        int pos = table.ColumnIndexToDisplayPosition(c);
        // A column whose position falls outside the array keeps false and so takes no part in the
        // comparison.
        if (pos >= 0 && pos < MAX_COLUMNS)
            flags[static_cast<size_t>(c)] = flagsByDisplay[static_cast<size_t>(pos)];
    }
    return flags;
}

}  // namespace mirelo
