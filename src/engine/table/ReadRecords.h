#pragma once
// The data lines of a delimited file: one record per line, split into exactly
// ColumnCount fields, appended after the table's rows.
#include <cstddef>
#include <string>

#include "engine/base/FormatChars.h"
#include "engine/table/CsvSource.h"
#include "engine/table/Table.h"

namespace mirelo {

struct ReadOptions {
    unsigned threads = 0;   // 0: every core
    size_t chunkBytes = 0;  // 0: chosen from the size; lines are split into chunks of about this size
    size_t mapFrom = 0;     // LoadFile maps files of at least this size (0: the measured default)
    bool original = false;  // records remember their bytes, so that unedited ones save as they were
    bool detect = false;    // LoadFile: other characters than the given ones may be taken (DetectFormatChars)
    // LoadFile: the file's encoding as the user chose it ("UTF-8", "Windows-1252",
    // "UTF-16LE", "UTF-16BE"); empty: taken from its byte order mark and bytes.
    std::string encoding{};
    // LoadFile: false when the file has no header line: its first line is a record
    // and the columns are named "Column 1", "Column 2", ...
    bool headerLine = true;
    size_t windowBytes = 0;  // a mapped file is read in pieces of this size (0: the default)
};

// Reads every remaining record of `source`: one a line, or several lines when a
// quoted field holds line breaks (FindRecordEnd). Records borrow the source's
// buffer and leave it as it was (a field whose doubled quotes had to be reduced is
// copied); no heap block per field. Chunks of lines are split on several cores; a
// chunk that starts inside a quoted field is read again from where the record
// before it ended. Messages keep the order of a record-by-record read (the
// long-field warning names only the first row that has one). Returns 1, or 0 when
// the user cancelled in the progress window (nothing was added to the table).
int ReadRecords(Table& table, CsvSource& source, const FormatChars& chars, const ReadOptions& options = {});

}  // namespace mirelo
