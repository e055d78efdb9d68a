#pragma once
// Cutting pasted text into lines and lines into exactly the table's fields.
#include <string>
#include <string_view>
#include <vector>

namespace mirelo {

// CR LF, a lone CR and a lone LF each end exactly one line, so no line break is
// left inside a line and empty lines stay; the text after the last break is the
// last line when it is not empty (a trailing break adds no empty line).
std::vector<std::string_view> SplitPasteLines(std::string_view text);

// The records of pasted text for a table of `columns` columns. With a quote character
// a quoted field may hold line breaks, as the table's own copy and spreadsheets put
// them on the clipboard: such a record goes on over the next lines until the field
// closes, under the limits of a file's records (FindRecordEnd), so a stray quote
// cannot swallow the rest. Otherwise the records are SplitPasteLines' lines.
std::vector<std::string_view> SplitPasteRecords(std::string_view text, char separator, char quote,
                                                size_t columns);

// Exactly `count` fields of one pasted line; missing ones are empty and surplus
// text is dropped. With a quote character the fields are read as in a file
// (quoted fields may hold the separator, doubled quotes become single); without
// one, each column takes the text up to the next separator.
void SplitPasteFields(std::string_view line, size_t count, char separator, char quote,
                      std::vector<std::string>& fields);

}  // namespace mirelo
