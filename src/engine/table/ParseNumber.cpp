#include "engine/table/ParseNumber.h"

namespace mirelo {

int16_t ParseInt16(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Saturate at the 64-bit limits like the library's long conversion; the
    // narrowing below then keeps the low 16 bits, as a cast of its result would.
    int64_t v = 0;
    bool saturated = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int d = text[i] - '0';
        if (!saturated && v > (INT64_MAX - d) / 10) saturated = true;
        if (!saturated) v = v * 10 + d;
    }
    if (saturated)
        v = negative ? INT64_MIN : INT64_MAX;
    else if (negative)
        v = -v;
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(v) & 0xFFFFu));
}

}  // namespace mirelo
