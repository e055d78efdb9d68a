#pragma once
// A new table made of the selected records of another one.
#include "engine/table/Table.h"

namespace mirelo {

// Clears `target` and fills it with the columns of `source` in its display order
// and a copy of each selected record, in list order, in the file form of `source`
// (characters, text encoding, line ends) and with its column widths. The new table
// has no sort keys, is ready and counts as modified. Returns the number of records copied
// (fewer than selected when memory ran out; the message was shown).
int CopySelectionInto(const Table& source, Table& target);

}  // namespace mirelo
