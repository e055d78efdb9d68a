#pragma once
// The data lines of a delimited file: one record per line, split into exactly
// ColumnCount fields, appended after the table's rows.
#include <cstddef>

#include "table/CsvSource.h"
#include "table/FormatChars.h"
#include "table/Table.h"

namespace mirelo {

struct ReadOptions {
    unsigned threads = 0;   // 0: every core
    size_t chunkBytes = 0;  // 0: chosen from the size; lines are split into chunks of about this size
    size_t mapFrom = 0;     // LoadFile maps files of at least this size (0: the measured default)
};

// Reads every remaining line of `source`. Records borrow the source's buffer (a
// line whose quotes had to be removed is unquoted in place); no heap block per field.
// Lines are independent, so chunks of lines are split on several cores; messages
// keep the order of a line-by-line read (the long-field warning names only the
// first row that has one). Returns 1, or 0 when the user cancelled in the progress
// window (nothing was added to the table).
int ReadRecords(Table& table, CsvSource& source, const FormatChars& chars, const ReadOptions& options = {});

}  // namespace mirelo
