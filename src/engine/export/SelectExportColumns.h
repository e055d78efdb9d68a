#pragma once
// A field choice by column names, for batch conversion: the named columns are
// exported in the order of the list, the others not.
#include <string>
#include <vector>

#include "engine/table/Table.h"

namespace mirelo {

// Moves the named columns to the front of the display order, in the order given,
// and sets exportColumnFlags to them alone. A name given twice takes the next
// column of that name. 0, or -1 when a name matches no (further) column; then
// `unknown` receives it and the table is unchanged.
int SelectExportColumns(Table& table, const std::vector<std::string>& names, std::string* unknown = nullptr);

}  // namespace mirelo
