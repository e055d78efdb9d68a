#pragma once
// The values that fill a condition's text drop-down: each non-empty field of the
// column, in list order, unless an entry equal to it ignoring case is already there.
#include <functional>
#include <string>
#include <vector>

namespace mirelo {

class Table;

// Appends to `out` (which starts empty for a fresh drop-down). `stopRequested` is
// asked every 1024 records (the Esc key); a column that is none adds nothing.
// 0, or -1 when stopped early (the values found so far stay in `out`).
int CollectDistinctValues(const Table& t, int column, std::vector<std::string>& out,
                          const std::function<bool()>& stopRequested = {});

}  // namespace mirelo
