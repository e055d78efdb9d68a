#pragma once
// Trimming and ASCII-only case folding of field texts, as the editors compare them.
#include <string_view>

namespace mirelo {

// Trailing blanks of a column name dropped (labels of the record form).
std::string_view TrimTrailingBlanks(std::string_view text);
// Leading and trailing white space dropped.
std::string_view TrimWhiteSpace(std::string_view text);
// Trailing white space dropped.
std::string_view TrimTrailingWhiteSpace(std::string_view text);
// ASCII letters folded; bytes otherwise compared unsigned.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);
int CompareIgnoringCase(std::string_view a, std::string_view b);

}  // namespace mirelo
