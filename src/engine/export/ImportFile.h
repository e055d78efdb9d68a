#pragma once
// "Import...": appends the records of another delimited file to the table. The
// file's header is read and checked but not applied; its fields go to columns by
// column index.
#include <string>

#include "engine/base/FormatChars.h"
#include "engine/table/ReadRecords.h"
#include "engine/table/Table.h"

namespace mirelo {

// Reads `path` with the current format characters (with `options.detect`, or others
// that read it clearly better, as Open takes them), reports the number of records
// added (also 0 when the header was unusable) and selects the first of them.
// Returns that number (>= 0); -99 when the file cannot be read (reported, no
// count message); or the header's -7 / -3 / -4 after its message and the count.
int ImportFile(Table& table, const std::string& path, const FormatChars& chars,
               const ReadOptions& options = {});

}  // namespace mirelo
