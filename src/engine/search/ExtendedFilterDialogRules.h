#pragma once
// The condition dialog's field lists and enabling rules, apart from any widget.
#include <array>
#include <string>
#include <vector>

#include "engine/search/ExtendedFilter.h"

namespace mirelo {

class Table;

// The entries of a field list: column names in display order, then (when asked
// for) "- NONE -" (rows 2 and 3) or "- ALL FIELDS -" (search and replace).
std::vector<std::string> FieldListEntries(const Table& t, bool withNone);
std::vector<std::string> FieldListEntriesWithAllFields(const Table& t);

// List positions of the three field lists on opening: row 1 the display position
// of its column (the last column when it is beyond the column count); rows 2 and 3
// their column's position or the none entry (position = column count).
std::array<int, 3> OpeningFieldPositions(const Table& t, const ExtendedFilterSettings& s);

// Row 2 takes input while its field is not none; row 3 while neither 2 nor 3 is.
inline bool Row2Enabled(int field2Position, int columnCount) { return field2Position < columnCount; }
inline bool Row3Enabled(int field2Position, int field3Position, int columnCount) {
    return field2Position < columnCount && field3Position < columnCount;
}

// OK: list positions back to column indexes through the header order (none stays none).
void StoreFieldPositions(const Table& t, ExtendedFilterSettings& s, const std::array<int, 3>& positions);

}  // namespace mirelo
