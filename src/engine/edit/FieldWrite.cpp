#include "edit/FieldWrite.h"

namespace mirelo {

bool StoreField(Table& table, int row, int column, std::string_view value) {
    if (row < 0 || row >= table.RecordCount() || column < 0 || column >= table.ColumnCount()) return false;
    // SetField copies before it frees, so `value` may point into this record.
    table.RecordAt(row).SetField(static_cast<size_t>(column), value);
    table.NotifyRowsChanged(row, row);
    table.modified = true;
    return true;
}

}  // namespace mirelo
