#include "engine/edit/ColumnValueList.h"

#include <algorithm>
#include <unordered_set>

#include "engine/edit/EditText.h"

namespace mirelo {

namespace {

std::string Folded(std::string_view s) {
    std::string f(s);
    for (char& c : f)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return f;
}

}  // namespace

std::vector<std::string> CollectColumnValues(const Table& table, int column,
                                             const std::function<bool()>& cancelled) {
    std::vector<std::string> values;
    if (column < 0 || column >= table.ColumnCount()) return values;
    std::unordered_set<std::string> seen;
    const size_t c = static_cast<size_t>(column);
    for (const Record& r : table.Records()) {
        std::string_view v = TrimTrailingWhiteSpace(r.Field(c));
        if (!v.empty() && seen.insert(Folded(v)).second) values.emplace_back(v);
        if (cancelled && cancelled()) break;
    }
    std::stable_sort(values.begin(), values.end(), [](const std::string& a, const std::string& b) {
        return CompareIgnoringCase(a, b) < 0;
    });
    return values;
}

int ColumnValuePreselection(const std::vector<std::string>& values, std::string_view current) {
    for (size_t i = 0; i < values.size(); ++i)
        if (EqualsIgnoringCase(values[i], current)) return static_cast<int>(i);
    return 0;
}

Rect PlaceValueList(const Rect& cell, int clientBottom, int itemCount, const ValueListMetrics& m) {
    const int wanted = m.itemHeight * itemCount + (itemCount >= 2 ? m.horizontalScrollBarHeight : 0) +
                       2 * m.dialogFrameHeight;
    const int below = clientBottom - cell.bottom;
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
