#pragma once
// Which format characters, text encoding and line ends a file has, judged from its
// first lines.
#include <string>
#include <string_view>

#include "engine/table/FileFormat.h"

namespace mirelo {

// How well one choice of characters reads the start of a file.
struct FormatReading {
    int columns = 0;       // fields of the header line
    int records = 0;       // non-empty records looked at
    int matching = 0;      // of them, records with as many fields as the header
    int longer = 0;        // records with more fields than the header
    int quotedFields = 0;  // fields enclosed in the quote character
    int spanning = 0;      // records a quoted field takes over several lines
    int split = 0;         // records of 2 or more fields
    // 2 or more columns, at least 6 records in 10 match (real files have short
    // rows) and at most 1 in 10 has more fields than the header.
    bool WellFormed() const;
    // A header of 3 or more fields, no record longer, at least 8 in 10 records of
    // 2 or more fields: rows that leave out their empty trailing fields, as some
    // programs write them (taken only when nothing reads the file well formed).
    bool Ragged() const;
};

FormatReading ReadWith(std::string_view text, const FormatChars& chars, bool loneCr);

struct Detection {
    FormatChars chars;
    bool changed = false;  // other characters than the configured ones read the file clearly better
};

// The configured characters when they read `text` (the file's bytes after any byte
// order mark) as a well-formed table of 2 or more columns, or when nothing reads it
// clearly better; otherwise the best of the delimiters , ; TAB | (and the configured
// one) with the quotes " ' or none. The header delimiter is kept. Looks at the
// first 64 KiB only. Configured characters without a quote that read a table still
// give way to the same delimiter with the quote " or ' when that reads records over
// lines (quoted line breaks) and matches records at least as well: read without it,
// such a record would fall apart into pieces that a sort scatters.
// With `keepDelimiter` only the quote is chosen (the file named its delimiter).
Detection DetectFormatChars(std::string_view text, const FormatChars& configured, bool keepDelimiter = false);

// The length of a first line "sep=X" (X one character other than a line end, a
// letter, a digit or the header delimiter; the line end included), with X made the
// delimiter of `chars` (and no longer its quote); 0, and `chars` untouched, when
// `text` does not start with such a line.
size_t SeparatorLine(std::string_view text, FormatChars& chars);

// The status line that says which characters a file was opened with, when they
// are not the set ones; empty when they are.
std::string DetectionNote(const FormatChars& used, const FormatChars& configured);

// The line end of the first line, and whether the file ends with one; CR LF when
// the file has a single line without one.
void DetectLineEnds(std::string_view text, LineEnd& lineEnd, bool& finalLineEnd);

// Line ends and encoding of a file's bytes after any byte order mark: text that is
// not plain ASCII is UTF-8 when it is valid UTF-8, else Windows-1252; plain ASCII
// keeps the encoding `format` comes with. `format.chars` and `bom` are left alone.
void DetectTextForm(std::string_view text, FileFormat& format);

}  // namespace mirelo
