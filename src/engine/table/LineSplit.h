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

// Replaces each doubled quote by a single one.
std::string ReduceDoubledQuotes(std::string_view text, char quote);

}  // namespace mirelo
