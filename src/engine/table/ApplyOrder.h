#pragma once
// Putting a table's records into a new order in one pass.
#include <cstdint>
#include <vector>

#include "engine/table/Record.h"

namespace mirelo {

class IProgressSink;

// Puts the records in `order` (a permutation: the sorted order of a sort); records keep their flags.
// False, with the records untouched, when `order` does not fit or memory runs out.
// The records are gathered into new memory while the list stays as it was, and
// the new memory then takes the list's place at once: the window (the progress
// of the step running, else one opened on `sink` for a large list) repaints
// meanwhile and reads whole records in the old order. Cancel is off for this
// last stretch: once it starts, the order is put in place.
bool ApplyOrder(std::vector<Record>& records, const std::vector<uint32_t>& order,
                IProgressSink* sink = nullptr);
// The same, and `order` then holds the ids of the records in their order before
// (untouched when it returns false): what an undo needs, in memory already there.
bool ApplyOrderKeepingIds(std::vector<Record>& records, std::vector<uint32_t>& order,
                          IProgressSink* sink = nullptr);

}  // namespace mirelo
