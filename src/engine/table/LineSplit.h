#pragma once
// Splitting one line of a delimited file into fields, with or without quoting.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mirelo {

// The field that starts at `pos`; advances `pos` past it and its delimiter.
// `quote` 0 means no quoting. Doubled quotes inside a quoted field become one.
std::string NextField(std::string_view line, size_t& pos, char delimiter, char quote);

// Same as NextField, appending the field to `out` (no allocation when `out` has room).
void NextFieldInto(std::string_view line, size_t& pos, char delimiter, char quote, std::string& out);

// All fields of a line; an empty line has none, and a trailing delimiter adds none.
std::vector<std::string> SplitLine(std::string_view line, char delimiter, char quote);

// Exactly `n` fields (n >= 1). With a quote character, fields past the n-th are
// appended to the last column after one delimiter; without one, the last column
// takes the rest of the line less trailing white space and trailing delimiters.
void SplitToColumns(std::string_view line, std::vector<std::string>& fields, size_t n, char delimiter,
                    char quote);

// Lines end at LF or CR LF, and at a lone CR unless `loneCr` is off (the data
// delimiter or the quote character is CR). [pos, end) is the line, `next` the
// start of the following one (the text's size after the last line).
void FindLineEnd(std::string_view text, size_t pos, bool loneCr, size_t& end, size_t& next);

// A quoted field may hold line breaks: with a quote character, a record whose line
// ends inside a quoted field goes on over the next lines until the field's closing
// quote. It stays on its first line alone (the one-line rule) when the field never
// closes, when a quote inside it is neither doubled nor closing, when it would run
// over more than kMaxQuotedLines lines or kMaxQuotedBytes bytes, or when the record
// would get more fields than the header has columns: so a stray quote cannot
// swallow the rest of the file.
constexpr size_t kMaxQuotedLines = 1000;
constexpr size_t kMaxQuotedBytes = size_t{1} << 20;

enum class RecordSpan {
    OneLine,   // the record is its first line
    Lines,     // a quoted field took it over several lines
    Abandoned  // it would have spanned lines but broke a limit: read as one line, worth a note
};

// Whether records may span lines with these characters.
bool MaySpanLines(char delimiter, char quote);

// The record at `pos` of a file's text: [pos, end) its bytes without the last
// line end, `next` where the next record starts, `lines` how many lines it took.
// `columns` 0 keeps every record on one line (the header).
RecordSpan FindRecordEnd(std::string_view text, size_t pos, char delimiter, char quote, size_t columns,
                         bool loneCr, size_t& end, size_t& next, size_t& lines);

// Replaces each doubled quote by a single one.
std::string ReduceDoubledQuotes(std::string_view text, char quote);

}  // namespace mirelo
