/*
 * Gathers a column's distinct values for a drop-down list, picks the entry to start on, places the
 * list and stores the choice.
 */
#include "engine/edit/ColumnValueList.h"

#include "engine/edit/EditText.h"
#include "engine/table/ColumnValues.h"

namespace mirelo {

std::vector<std::string> CollectColumnValues(const Table& table, int column,
                                             const std::function<bool()>& cancelled) {
    const DistinctValueList found = DistinctColumnValues(table, column, true, cancelled);
    return {found.values.begin(), found.values.end()};
}

int ColumnValuePreselection(const std::vector<std::string>& values, std::string_view current) {
    for (size_t i = 0; i < values.size(); ++i)
        if (EqualsIgnoringCase(values[i], current)) return static_cast<int>(i);
    // An empty list gives 0 as well, so the result alone does not prove that an entry exists.
    return 0;
}

Rect PlaceValueList(const Rect& cell, int clientBottom, int itemCount, const ValueListMetrics& m) {
    // Five items of height 16, a scroll bar of 17 and a frame of 3 want 80 + 17 + 6 = 103. For a
    // cell from 200 to 216 and a client bottom of 300, 84 is free below and 184 above, so the list
    // goes above with its top at 97.
    const int wanted = m.itemHeight * itemCount + (itemCount >= 2 ? m.horizontalScrollBarHeight : 0) +
                       2 * m.dialogFrameHeight;
    const int below = clientBottom - cell.bottom;
    // One item height at the top of the client area is kept free.
    const int above = cell.top - m.itemHeight;
    int top = 0;
    int height = 0;
    if (wanted <= below) {
        top = cell.bottom;
        height = wanted;
    } else if (wanted <= above) {
        top = cell.top - wanted;
        height = wanted;
    } else if (below >= above) {
        top = cell.bottom;
        height = below;
    } else {
        top = m.itemHeight;
        height = above;
    }
    Rect r;
    r.left = cell.left;
    r.top = top;
    r.right = cell.left + cell.width() + m.verticalScrollBarWidth + m.dialogFrameWidth;
    r.bottom = top + height;
    return r;
}

bool AcceptColumnValue(Table& table, Cell at, std::string_view chosen) {
    return table.SetField(at.row, at.column, chosen);
}

}  // namespace mirelo
