#pragma once
// Today's date for page titles. The source is passed in so that a test can fix
// the day; by default it is the local date of this machine.
#include <ctime>
#include <functional>
#include <string>

namespace mirelo {

using DateSource = std::function<std::tm()>;

std::tm LocalDateNow();
// `date` formatted by `format` (strftime conversions).
std::string FormatDate(const std::tm& date, const char* format);

}  // namespace mirelo
