#pragma once
// Computing the order of a sort on precomputed keys, and moving the records once.
#include <cstdint>
#include <vector>

#include "engine/sort/SortSpec.h"
#include "engine/table/Record.h"

namespace mirelo {

// Thrown on the calling thread when the user cancels a sort in its progress
// window (not a std::exception: it is no failure); the records are untouched.
struct SortCancelled {};

// The stable order of `records` under CompareRecords with `sortSpec`: order[i] is the
// old index of the record that goes to row i. Empty when key 1 is empty (with no
// keys every pair compares equal, so nothing moves). maxThreads 0 = all cores.
std::vector<uint32_t> SortOrder(const std::vector<Record>& records, const SortSpec& sortSpec,
                                unsigned maxThreads = 0);

// The stable order under CompareMaskedFields over `columns` (column indexes in
// ascending order), as Case Sensitive or Generic text.
std::vector<uint32_t> MaskedSortOrder(const std::vector<Record>& records, const std::vector<int>& columns,
                                      bool caseSensitive, unsigned maxThreads = 0);

}  // namespace mirelo
