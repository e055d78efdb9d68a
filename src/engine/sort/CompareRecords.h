#pragma once
// Record comparators: by the sort keys, and by a set of columns as text.
#include <array>
#include <vector>

#include "engine/sort/SortSpec.h"
#include "engine/table/Record.h"
#include "engine/table/Table.h"

namespace mirelo {

// Keys 1..3 in turn, stopping at the first empty key or the first difference;
// negated when descending. Records equal on all keys give 0.
int CompareRecords(const Record& a, const Record& b, const SortSpec& sortSpec);

// Fields 0..columnCount-1 in column-index order, those whose flag is set, as
// Case Sensitive or Generic text; the first difference decides. No direction.
// `flagsByColumn` is indexed by column index (see MaskedColumnFlags).
int CompareMaskedFields(const Record& a, const Record& b, int columnCount, bool caseSensitive,
                        const std::vector<bool>& flagsByColumn);

// The per-display-position flags of a table (exportColumnFlags and the like)
// turned into flags by column index.
std::vector<bool> MaskedColumnFlags(const Table& table, const std::array<bool, MAX_COLUMNS>& flagsByDisplay);

}  // namespace mirelo
