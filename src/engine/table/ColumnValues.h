#pragma once
// The distinct values of one column, for the value lists of the editors and the
// filter dialogs: gathered on every core, stoppable, sorted ignoring letter case.
#include <functional>
#include <string_view>
#include <vector>

namespace mirelo {

class Table;

struct DistinctValueList {
    // Views into the table's records: valid while the table is left as it is.
    std::vector<std::string_view> values;
    bool stopped = false;  // the gathering was stopped before it saw every record
};

// Every non-empty field of the column (with `trimTrailingWhiteSpace`, once that is
// removed), one entry per value ignoring ASCII letter case, the first spelling met
// in list order kept, sorted ignoring ASCII letter case.
//
// `stopRequested` is asked on the calling thread only: every 1024 records when the
// work runs there, every few milliseconds while other threads do it. Once it says
// yes the gathering stops and the values of the records seen so far are returned
// (`stopped` set). A column out of range gives nothing.
DistinctValueList DistinctColumnValues(const Table& table, int column, bool trimTrailingWhiteSpace,
                                       const std::function<bool()>& stopRequested = {});

// The ordering of the lists: bytes compared with ASCII letters folded to lower case.
bool LessIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace mirelo
