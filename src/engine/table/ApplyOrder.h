#pragma once
// Putting a table's records into a new order in one pass.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/table/Record.h"

namespace mirelo {

// From this many records on, a caller opens the progress window for a move when
// none is open: the move keeps the window of the step running alive.
constexpr size_t kMoveShownFrom = size_t{1} << 19;

// Puts the records in `order` (a permutation: the sorted order of a sort); records keep their flags.
// False, with the records untouched, when `order` does not fit or memory runs out.
// The records are gathered into new memory while the list stays as it was, and
// the new memory then takes the list's place at once: the window of the step
// running repaints meanwhile and reads whole records in the old order. Cancel is off for this
// last stretch: once it starts, the order is put in place.
bool ApplyOrder(std::vector<Record>& records, const std::vector<uint32_t>& order);
// The same, and `order` then holds the ids of the records in their order before
// (untouched when it returns false): what an undo needs, in memory already there.
bool ApplyOrderKeepingIds(std::vector<Record>& records, std::vector<uint32_t>& order);

}  // namespace mirelo
