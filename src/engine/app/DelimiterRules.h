#pragma once
// The rules of the Delimiters dialog: which three boxes make an acceptable set.
#include <string>

#include "table/FormatChars.h"

namespace mirelo {

// Both delimiters non-empty, their first characters differ, and neither equals the
// first character of the quote box (which may be empty).
bool DelimitersValid(const std::string& data, const std::string& header, const std::string& quote);

// The characters taken on OK: the first of each box; an empty quote box means none.
// Call only when DelimitersValid holds.
FormatChars DelimitersFromBoxes(const std::string& data, const std::string& header, const std::string& quote);

}  // namespace mirelo
