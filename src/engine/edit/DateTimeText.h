#pragma once
// The texts of Insert Date and Insert Time.
#include <ctime>
#include <string>

namespace mirelo {

// "%d-%m-%Y" (day first) or "%m-%d-%Y"; empty when formatting fails.
std::string FormatInsertDate(const std::tm& when, bool europeDate);
// "%H:%M" (24-hour) or "%I:%M%p".
std::string FormatInsertTime(const std::tm& when, bool europeTime);
// The same for the current local time.
std::string InsertDateNow(bool europeDate);
std::string InsertTimeNow(bool europeTime);

}  // namespace mirelo
