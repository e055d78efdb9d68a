#pragma once
// The text form of a file on disk: its byte order mark, UTF-16 held as UTF-8 inside,
// and whether its bytes are UTF-8 or Windows-1252.
#include <string>
#include <string_view>

#include "engine/table/CsvSource.h"
#include "engine/table/FileFormat.h"

namespace mirelo {

// Looks for a byte order mark at the start of the source. A UTF-8 mark is skipped
// (the position moves past it); a UTF-16 file is converted to UTF-8 and its bytes
// take the file's place. Returns the mark found. With `unmarkedUtf16`, a file without
// a mark that LooksLikeUtf16 is taken as UTF-16 too (and its mark returned: a save
// writes one).
ByteOrderMark TakeByteOrderMark(CsvSource& source, bool unmarkedUtf16 = false);

// Converts the source's bytes from its position on, read as UTF-16 in the given
// byte order, to UTF-8 in their place (a file the user says is UTF-16 although it
// has no byte order mark).
void TakeUtf16(CsvSource& source, bool bigEndian);

// Whether bytes without a byte order mark are UTF-16 text: in the first 4 KiB, every
// other byte is NUL (the high byte of Latin letters, digits and punctuation), as text
// in an 8-bit encoding never has it. `bigEndian` tells which byte is the NUL one.
bool LooksLikeUtf16(std::string_view bytes, bool& bigEndian);

// Whether `sample` is UTF-8 (a sequence cut by the end of a partial sample counts
// as whole); otherwise the file is taken as Windows-1252.
bool IsUtf8(std::string_view sample, bool partial);

// UTF-8 to UTF-16 in the given byte order; `carry` holds an incomplete sequence
// between calls (pass `last` on the final piece: what is left then becomes U+FFFD).
void AppendUtf16(std::string& out, std::string_view utf8, bool bigEndian, std::string& carry, bool last);

// The bytes of a byte order mark.
std::string_view ByteOrderMarkBytes(ByteOrderMark bom);

}  // namespace mirelo
