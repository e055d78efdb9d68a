/*
 * Turns a broken-down time into short date and time texts through one strftime helper, which the
 * functions for a given time and for the current time share.
 */
#include "engine/edit/DateTimeText.h"

namespace mirelo {

namespace {

std::string Format(const std::tm& when, const char* pattern) {
    char buffer[128];
    // strftime returns 0 when the result does not fit and leaves the buffer unspecified; building
    // the string from n then gives an empty text.
    size_t n = std::strftime(buffer, sizeof buffer, pattern, &when);
    return std::string(buffer, n);
}

std::tm Now() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

}  // namespace

std::string FormatInsertDate(const std::tm& when, bool europeDate) {
    return Format(when, europeDate ? "%d-%m-%Y" : "%m-%d-%Y");
}

std::string FormatInsertTime(const std::tm& when, bool europeTime) {
    return Format(when, europeTime ? "%H:%M" : "%I:%M%p");
}

std::string InsertDateNow(bool europeDate) { return FormatInsertDate(Now(), europeDate); }
std::string InsertTimeNow(bool europeTime) { return FormatInsertTime(Now(), europeTime); }

}  // namespace mirelo
