#pragma once
// Paste Record(s), Paste from Text and Paste Column: clipboard text into the table.
#include <string_view>

#include "engine/base/FormatChars.h"
#include "engine/edit/Clipboard.h"
#include "engine/table/Table.h"

namespace mirelo {

enum class PasteKind {
    Records,  // lines of tab-separated fields become records at the end
    Text,     // the same with the data delimiter
    Column,   // line k goes unsplit into the current cell's column, k - 1 rows down
};

// Processes pasted text (the steps after the clipboard was read). Returns the
// number of records added (Records, Text) or fields changed (Column); a record
// that cannot be inserted ends the paste after InsertRecord's message.
int PasteText(Table& table, PasteKind kind, const FormatChars& chars, std::string_view text);

// The whole command: read the clipboard (its failure code after the "Clipboard
// Error" message, the table unchanged), then PasteText. 0 or the code.
int PasteFromClipboard(Table& table, PasteKind kind, const FormatChars& chars, IClipboard& clipboard);

}  // namespace mirelo
