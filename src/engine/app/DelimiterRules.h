#pragma once
// The rules of the Delimiters dialog: which three boxes make an acceptable set.
// The command line checks its format options by the same rules.
#include <string>

#include "engine/base/FormatChars.h"

namespace mirelo {

// 0 when the boxes make an acceptable set, else the id of the text that says why:
// both delimiters non-empty, their first characters differ, neither equals the first
// character of the quote box (which may be empty), no line break or NUL anywhere,
// and neither delimiter a digit or a minus sign (widths and sort keys are written
// with them, so they would not read back).
int DelimiterProblem(const std::string& data, const std::string& header, const std::string& quote);
bool DelimitersValid(const std::string& data, const std::string& header, const std::string& quote);

// The same check over characters already taken (quote 0 = none).
int DelimiterProblem(const FormatChars& chars);

// The characters taken on OK: the first of each box; an empty quote box means none.
// Call only when DelimitersValid holds.
FormatChars DelimitersFromBoxes(const std::string& data, const std::string& header, const std::string& quote);

}  // namespace mirelo
