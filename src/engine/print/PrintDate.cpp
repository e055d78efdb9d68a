/*
 * Reads the local calendar date and formats it as text.
 */
#include "engine/print/PrintDate.h"

namespace mirelo {

std::tm LocalDateNow() {
    std::time_t now = std::time(nullptr);
    std::tm out{};
    localtime_r(&now, &out);
    return out;
}

std::string FormatDate(const std::tm& date, const char* format) {
    char buf[128];
    // strftime returns 0 when the result exceeds the buffer, which gives an empty string.
    size_t n = std::strftime(buf, sizeof buf, format, &date);
    return std::string(buf, n);
}

}  // namespace mirelo
