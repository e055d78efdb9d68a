/*
 * Hands a column's distinct values over as strings of the caller's own; `out` is replaced even
 * when -1 reports a stop.
 */
#include "engine/search/DistinctValues.h"

#include "engine/table/ColumnValues.h"

namespace mirelo {

int CollectDistinctValues(const Table& t, int column, std::vector<std::string>& out,
                          const std::function<bool()>& stopRequested) {
    const DistinctValueList found = DistinctColumnValues(t, column, false, stopRequested);
    out.assign(found.values.begin(), found.values.end());
    return found.stopped ? -1 : 0;
}

}  // namespace mirelo
