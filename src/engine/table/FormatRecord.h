#pragma once
// One record as one delimited line (without the line end): used by save,
// "Copy as Text" and the CSV export.
#include <string>
#include <string_view>
#include <vector>

#include "engine/table/Record.h"

namespace mirelo {

// Appends `count` fields of `record` to `out`, in the display order `order` when
// given (display position -> column index), in column index order otherwise.
// With a quote character, quotes are doubled and a field holding the delimiter,
// the quote or a line break is enclosed; without one, fields are written unchanged.
void FormatRecord(std::string& out, const Record& record, int count, char delimiter, char quote,
                  const std::vector<int>* order);

// The quoting of one field (also used for header fields).
void AppendQuotedField(std::string& out, std::string_view text, char delimiter, char quote);

}  // namespace mirelo
