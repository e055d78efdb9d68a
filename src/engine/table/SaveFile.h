#pragma once
// Saving a table as a delimited file in one of its three variants.
#include <cstddef>
#include <string>

#include "engine/base/FormatChars.h"
#include "engine/table/DelimiterClash.h"
#include "engine/table/Table.h"
#include "engine/table/WriteCompanionFile.h"
#include "engine/table/WriteHeaderLine.h"
#include "engine/table/WriteRecords.h"

namespace mirelo {

struct SaveOptions {
    bool sync = true;               // fsync before the rename (a benchmark may switch it off)
    bool askDelimiterClash = true;  // false when the caller asked already
    // Bytes the table still reads from the file it was loaded from are copied to
    // the heap up to this much (or a sixteenth of that file), else the old file
    // stays mapped (see AdoptSavedFile).
    size_t copyAtMost = size_t{64} << 20;
    WriteOrder order;  // how the records are read (tests and benchmarks force a way)
};

// Writes the header line and every record to `path` (crash-safe: the old file is
// replaced only once the new one is complete on disk), then, for saveFormat 2, the
// companion file. Without a quote character, texts holding the delimiter are
// counted first and the user is asked whether to save anyway.
// 0 saved (modified cleared, the table's saveFormat set); -1 the user declined,
// nothing written; -99 the file could not be written: the path and the system's
// reason were shown, the old file is unchanged and the modified flag kept.
int SaveFile(Table& table, const std::string& path, const FormatChars& chars, int saveFormat,
             const SaveOptions& options = {});

}  // namespace mirelo
