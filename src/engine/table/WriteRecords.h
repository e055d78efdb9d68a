#pragma once
// The record lines of a saved file.
#include "table/FormatChars.h"
#include "table/SafeFileWriter.h"
#include "table/Table.h"

namespace mirelo {

// Writes every record in list order, columns in display order, each line ending
// with CR LF, with the progress moving in tenths of the record count. Large tables
// are formatted in blocks on several cores and written in order. `threads` 0:
// every core. Returns 0 (write errors are kept by the writer and reported by its
// Commit), or -1 when the user cancelled in the progress window (the caller
// abandons the write).
int WriteRecords(SafeFileWriter& writer, const Table& table, const FormatChars& chars, unsigned threads = 0);

}  // namespace mirelo
