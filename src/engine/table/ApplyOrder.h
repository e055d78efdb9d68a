#pragma once
// Putting a table's records into a new order in one pass.
#include <cstdint>
#include <vector>

#include "engine/table/Record.h"

namespace mirelo {

// Puts the records in `order` (a permutation: the sorted order of a sort); records keep their flags.
// False, with the records untouched, when `order` does not fit or memory runs out.
bool ApplyOrder(std::vector<Record>& records, const std::vector<uint32_t>& order);
// The same, and `order` then holds the ids of the records in their order before
// (untouched when it returns false): what an undo needs, in memory already there.
bool ApplyOrderKeepingIds(std::vector<Record>& records, std::vector<uint32_t>& order);

}  // namespace mirelo
