#pragma once
// The measuring pass of the TXT and dBase exports: per column, the longest text
// among its name and the fields of the records being exported, in characters of
// the file (the converter into the file's encoding gives them): bytes in a
// single-byte encoding, code points in UTF-8, so that a fixed-width text file's
// columns line up in either. Without a converter, bytes.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/table/Table.h"

namespace mirelo {
class FieldConverter;
}

namespace mirelo {

// widths: one entry per column index (sized to the column count). Every column
// starts at its name's length; only exported columns (exportColumnFlags) look at
// the records: the selected ones when exportSelectedOnly, else all. `showCounter`
// receives the record number every 1024 records (the status bar's counter pane).
// `allAscii`, when given, says whether every measured text was plain ASCII.
void ComputeTextWidths(const Table& table, bool exportSelectedOnly, std::vector<uint32_t>& widths,
                       const std::function<void(int)>& showCounter = {},
                       const FieldConverter* converter = nullptr, bool* allAscii = nullptr);

}  // namespace mirelo
