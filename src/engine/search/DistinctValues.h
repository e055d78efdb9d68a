#pragma once
// The values that fill a condition's text drop-down: each non-empty field of the
// column, one entry per value ignoring case (the first spelling in list order),
// sorted alphabetically ignoring case.
#include <functional>
#include <string>
#include <vector>

namespace mirelo {

class Table;

// Replaces `out` by the values. `stopRequested` (the Esc key) is asked on the
// calling thread while the values are gathered; a column that is none gives
// nothing. 0, or -1 when stopped early (`out` then holds the values of the
// records seen so far).
int CollectDistinctValues(const Table& t, int column, std::vector<std::string>& out,
                          const std::function<bool()>& stopRequested = {});

}  // namespace mirelo
