#pragma once
// The text that Copy Record(s), Copy as Text and Copy Column put on the clipboard.
#include <string>

#include "engine/base/FormatChars.h"
#include "engine/edit/Clipboard.h"
#include "engine/table/Table.h"

namespace mirelo {

constexpr int kMaxCopyRecords = 500;

enum class CopyKind {
    Records,  // all fields, tab between them
    Text,     // all fields, the data delimiter between them
    Column,   // the current cell's column, unquoted
};

// One line per selected record in list order, each ended by CR LF; whole records
// in display order with the quoting of the quote character setting.
std::string BuildCopyText(const Table& table, CopyKind kind, const FormatChars& chars);

// The whole command: the 500-record limit (1 after its message), the text, the
// transfer (its negative code after the "Clipboard Error" message), or 0.
int CopySelection(const Table& table, CopyKind kind, const FormatChars& chars, IClipboard& clipboard);

}  // namespace mirelo
