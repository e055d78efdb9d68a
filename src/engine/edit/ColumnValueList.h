#pragma once
// The in-list field editor's values: the distinct values already in a column,
// its preselection, and where the drop-down list goes.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/edit/OnSiteEditor.h"
#include "engine/table/Table.h"

namespace mirelo {

// Every field of the column with its trailing white space removed, empty ones
// left out, one entry per value ignoring letter case (the first spelling met is
// kept), in the list's sorted order (letter case ignored). `cancelled` (the Esc
// key) is asked on the calling thread while the values are gathered; when it
// says so the values of the records seen so far are returned.
std::vector<std::string> CollectColumnValues(const Table& table, int column,
                                             const std::function<bool()>& cancelled = {});

// The entry equal to the field's current value (untrimmed, ignoring case), else 0.
int ColumnValuePreselection(const std::vector<std::string>& values, std::string_view current);

struct ValueListMetrics {
    int itemHeight = 0;
    int horizontalScrollBarHeight = 0;
    int verticalScrollBarWidth = 0;
    int dialogFrameHeight = 0;
    int dialogFrameWidth = 0;
};

// Below the cell when it fits, else above, else in the larger of the two spaces.
Rect PlaceValueList(const Rect& cell, int clientBottom, int itemCount, const ValueListMetrics& m);

// Accepting (Enter, double click) stores the chosen value even when it equals the
// old one; the record is redrawn and the document marked modified.
bool AcceptColumnValue(Table& table, Cell at, std::string_view chosen);

}  // namespace mirelo
