#include "table/ParseNumber.h"

namespace mirelo {

int16_t ParseInt16(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Saturate like the library's long conversion, then narrow as a cast would.
    int64_t v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (v < (int64_t{1} << 40)) v = v * 10 + (text[i] - '0');
    }
    if (negative) v = -v;
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(v) & 0xFFFFu));
}

}  // namespace mirelo
