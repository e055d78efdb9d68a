#pragma once
// Storing one field value typed by the user: the record is redrawn and the
// document marked modified.
#include <string_view>

#include "table/Table.h"

namespace mirelo {

// False (nothing changed) when the cell does not exist.
bool StoreField(Table& table, int row, int column, std::string_view value);

}  // namespace mirelo
