#pragma once
// Comparing two field values under a sort kind. Every ordering decision of the
// program (column sort, extended filter, duplicate detection) goes through here.
//
// Text is 8-bit: only A-Z fold to lower case, and bytes compare unsigned.
#include <string_view>

#include "engine/sort/SortKind.h"

namespace mirelo {

// Negative when a sorts before b, 0 when equal under the kind, positive otherwise.
// Only the sign counts. Code 0 and codes above 9 compare like Generic.
int CompareByKind(int kind, std::string_view a, std::string_view b);

// The text kinds: the difference of the first differing (folded) bytes; a string
// that ends first sorts first.
int CompareGeneric(std::string_view a, std::string_view b);
int CompareCaseSensitive(std::string_view a, std::string_view b);
// Numbers, with Generic text order when either is 0 or both are equal.
int CompareNumeric(std::string_view a, std::string_view b);

struct DateParts {
    int part1 = 0;
    int part2 = 0;
    int part3 = 0;
};
struct TimeParts {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

// Day/month/year in the order written; month names by their first three letters
// (two tables, see kMonthsFirst/kMonthsSecond). Missing parts are 0.
DateParts ParseDateParts(std::string_view value);
// A date written year first with four digits: 2012-01-31, 2012/1/31 or 2012.1.31,
// optionally followed by a time ("2012-01-31 10:00", "2012-01-31T10:00").
bool ParseYearFirstDate(std::string_view value, int& year, int& month, int& day);
// The three numbers a date kind compares, the most significant first: year, month,
// day for a year-first date under every date kind; else ParseDateParts in the
// kind's order.
struct DateOrder {
    int first = 0, second = 0, third = 0;
};
DateOrder DateOrderFor(int kind, std::string_view value);
// Hours, minutes, seconds: up to four digits each, one separator byte between.
TimeParts ParseTimeParts(std::string_view value);
// At least 8 bytes, digits at 0,1,3,4,6,7 and non-digits at 2 and 5 ("12/05/2001").
bool LooksLikeDate(std::string_view value);

// The leading decimal number of a value (white space, sign, digits, '.', exponent;
// '.' is always the decimal separator); 0 when there is none. Double precision so
// that long ids and amounts in cents keep their order.
double ParseLeadingNumber(std::string_view value);
// The C integer conversion of the text at `pos`: white space, sign, digits;
// saturates at the int range.
int ParseLeadingInt(std::string_view value, size_t pos = 0);

extern const char* const kMonthsFirst[12];
extern const char* const kMonthsSecond[12];

// ASCII-only folding of one byte.
inline unsigned char FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }
inline bool IsDigitByte(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool IsAlphaByte(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool IsSpaceByte(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace mirelo
