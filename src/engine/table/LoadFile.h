#pragma once
// Opening a document: the whole load of a delimited file into a table.
#include <string>

#include "engine/base/FormatChars.h"
#include "engine/table/CsvSource.h"
#include "engine/table/ReadCompanionFile.h"
#include "engine/table/ReadHeader.h"
#include "engine/table/ReadRecords.h"
#include "engine/table/Table.h"

namespace mirelo {

// The user cancelled the load in its progress window (nothing is shown).
constexpr int kLoadCancelled = -98;

// Clears the table, reads the header (columns, widths, sort state, saveFormat) and
// every record. Returns the column count (> 0); -99 the file cannot be read (the
// path and the system's reason were shown); -7 / -3 / -4 from ReadHeader; or
// kLoadCancelled, the table left empty. On success the table is ready and
// unmodified, and row 0 is selected and focused.
int LoadFile(Table& table, const std::string& path, const FormatChars& chars, const ReadOptions& options = {},
             HeaderDetails* details = nullptr);

// The same from bytes already in memory (`path` names the file for messages and
// for finding the companion file; it may be empty).
int LoadFromSource(Table& table, CsvSource& source, const FormatChars& chars, const ReadOptions& options = {},
                   HeaderDetails* details = nullptr);

}  // namespace mirelo
