#pragma once
// The six one-character replace patterns that transform a whole field.
#include <cstddef>
#include <string>
#include <string_view>

namespace mirelo {

class IMessages;

// Exactly one of "^", "$", "*", ">", "<", "|".
bool IsValidPattern(std::string_view text);

// The field after the pattern: "^" r+f, "$" f+r, "*" r, ">" upper, "<" lower,
// "|" capital case (a letter after a byte below 0x80 that is no letter or digit
// starts a word). The case patterns ignore r and leave an empty field alone.
std::string ApplyPattern(std::string_view field, std::string_view pattern, std::string_view replacement);

// The help box text: pattern, tab, meaning; a blank line between the insertion
// and the case patterns.
std::string PatternHelpText();
// Shows it (information icon, caption "Search Pattern Help").
void ShowPatternHelp(IMessages& m);

// The part of a field the confirm dialog shows selected for a pattern:
// "^" the first byte, "$" the last byte, "*" the whole field, otherwise nothing.
struct TextRange {
    size_t start = 0;
    size_t length = 0;
};
TextRange PatternSelection(std::string_view pattern, size_t fieldLength);

}  // namespace mirelo
