#pragma once
// The header line of a delimited file: column names, and with them the widths and
// sort keys of the Extra variant or of the companion file.
#include <vector>

#include "engine/base/FormatChars.h"
#include "engine/table/CsvSource.h"
#include "engine/table/Table.h"

namespace mirelo {

// What the header set beyond the names (for tools that report it).
struct HeaderDetails {
    std::vector<bool> widthFromFile;  // by column index: the file set a width that applies
    bool companionRead = false;
};

// Reads the first line of `source`. With `createColumns` the table gets its columns,
// widths, sort state and saveFormat; without it (import) only the count is taken,
// the sort state is emptied and saveFormat set to 0.
// Returns the column count (> 0), or after its message -7 empty file, -3 more than
// 250 columns, -4 no columns.
int ReadHeader(Table& table, CsvSource& source, const FormatChars& chars, bool createColumns,
               HeaderDetails* details = nullptr);

// Formats a message whose last conversion is a "%s" for a text that may hold any
// byte (NUL included), with one integer before it.
std::string FormatWithText(const char* format, int number, std::string_view text);

}  // namespace mirelo
