/*
 * Translates between the column indexes stored in the conditions and the positions in the field
 * lists, which follow the display order. Opening goes from index to position, OK goes back.
 */
#include "engine/search/ExtendedFilterDialogRules.h"

#include "engine/base/Strings.h"
#include "engine/table/Table.h"

namespace mirelo {
namespace {

std::string Entry(StrId id) {
    return std::string(Str(S_LIST_ENTRY_OPEN)) + Str(id) + Str(S_LIST_ENTRY_CLOSE);
}

}  // namespace

std::vector<std::string> FieldListEntries(const Table& t, bool withNone) {
    std::vector<std::string> out;
    for (int p = 0; p < t.ColumnCount(); ++p) out.push_back(t.ColumnName(p));
    if (withNone) out.push_back(Entry(S_NONE_ENTRY));
    return out;
}

std::vector<std::string> FieldListEntriesWithAllFields(const Table& t) {
    std::vector<std::string> out = FieldListEntries(t, false);
    out.push_back(Entry(S_ALL_FIELDS));
    return out;
}

std::array<int, 3> OpeningFieldPositions(const Table& t, const ExtendedFilterSettings& s) {
    const int n = t.ColumnCount();
    std::array<int, 3> out{};
    const int c0 = s.conditions[0].column;
    // Row 1 has no none entry to fall back on, so a column out of range selects position n - 1, or
    // 0 in a table without columns.
    out[0] = (c0 >= 0 && c0 < n) ? t.ColumnIndexToDisplayPosition(c0) : (n > 0 ? n - 1 : 0);
    for (size_t i = 1; i < 3; ++i) {
        const int c = s.conditions[i].column;
        // Position n is where FieldListEntries appends the none entry: five columns fill 0 to 4,
        // none is 5.
        out[i] = (c >= 0 && c < n) ? t.ColumnIndexToDisplayPosition(c) : n;
    }
    return out;
}

void StoreFieldPositions(const Table& t, ExtendedFilterSettings& s, const std::array<int, 3>& positions) {
    const int n = t.ColumnCount();
    for (size_t i = 0; i < 3; ++i) {
        const int p = positions[i];
        // Negative positions become kNoColumn as well, in row 1 too.
        s.conditions[i].column = (p >= 0 && p < n) ? t.DisplayToColumnIndex(p) : kNoColumn;
    }
}

}  // namespace mirelo
