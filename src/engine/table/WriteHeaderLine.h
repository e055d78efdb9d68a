#pragma once
// The header line of a saved file and the two lines of its companion file.
#include <string>

#include "engine/base/FormatChars.h"
#include "engine/table/Table.h"

namespace mirelo {

// Appends line 1 (with CR LF) for `saveFormat`: names only (0 and 2), or each name
// with its width and, for sort keys, key and kind (1). With a quote character a
// header field is quoted like a data field, so a name holding the delimiter or
// starting with the quote reopens as the same column. Returns 0.
// An empty column name is held as one blank. Where the blank is a delimiter, that
// blank would split the header field or the line, so the name is written empty (it
// reads back as the same blank): in the Extra variant when the blank is either
// delimiter; otherwise when it is the header delimiter, or the data delimiter
// without a quote character, and the column is not the last one (a last empty field
// would vanish; there the blank stays, which reads as exactly one more empty field,
// though under a blank header delimiter it makes the file read as Extra).
bool WriteBlankNameEmpty(const std::string& name, const FormatChars& chars, int saveFormat, bool last);

int WriteHeaderLine(std::string& out, const Table& table, const FormatChars& chars, int saveFormat);

// Line 1 (widths) and line 2 (sort entries) of the companion file, each with CR LF
// (on disk each line then ends with CR CR LF, as text-mode files always did).
std::string CompanionFileText(const Table& table, const FormatChars& chars);

}  // namespace mirelo
