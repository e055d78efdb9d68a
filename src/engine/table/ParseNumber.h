#pragma once
// Numbers in headers and companion files are read like the C library's decimal
// conversion (leading blanks, a sign, digits up to the first other character, 0
// when there are none) and then held as signed 16-bit values.
#include <cstdint>
#include <string_view>

namespace mirelo {

int16_t ParseInt16(std::string_view text);

}  // namespace mirelo
