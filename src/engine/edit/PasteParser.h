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

// Exactly `count` fields of one pasted line; missing ones are empty and surplus
// text is dropped. With a quote character the fields are read as in a file
// (quoted fields may hold the separator, doubled quotes become single); without
// one, each column takes the text up to the next separator.
void SplitPasteFields(std::string_view line, size_t count, char separator, char quote,
                      std::vector<std::string>& fields);

}  // namespace mirelo
