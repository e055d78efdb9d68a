/*
 * Orders two field values under a sort kind. CompareByKind picks the comparison: text goes byte by
 * byte, numbers go through ParseLeadingNumber, and dates and times are parsed into three integers
 * that are compared from the most significant down. Apart from ParseYearFirstDate, which can
 * refuse a value, the parsers report no errors and give 0 for a part they cannot read. No state is
 * kept between calls, so a result depends on the kind and the two values alone.
 */
#include "engine/sort/CompareByKind.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

namespace mirelo {

const char* const kMonthsFirst[12] = {"gen", "feb", "mar", "apr", "mag", "giu",
                                      "lug", "ago", "set", "ott", "nov", "dic"};
const char* const kMonthsSecond[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};

namespace {

// A string that ends first sorts first: its end reads as a zero byte, and an
// embedded zero byte still counts as longer, so that only equal texts give 0.
int EndDifference(std::string_view a, std::string_view b, size_t n, bool fold) {
    // The callers have already found the first n bytes equal, n being the shorter length. Equal
    // sizes therefore mean equal texts, and the byte read at n below exists in the longer one.
    if (a.size() == b.size()) return 0;
    if (a.size() < b.size()) {
        unsigned char c = static_cast<unsigned char>(b[n]);
        return -std::max(1, static_cast<int>(fold ? FoldAscii(c) : c));
    }
    unsigned char c = static_cast<unsigned char>(a[n]);
    return std::max(1, static_cast<int>(fold ? FoldAscii(c) : c));
}

bool MonthAt(std::string_view v, size_t pos, const char* entry) {
    // DatePart moves pos only while it is inside the value, so pos is at most the size and the
    // subtraction cannot wrap.
    if (v.size() - pos < 3) return false;
    for (int k = 0; k < 3; ++k)
        if (FoldAscii(static_cast<unsigned char>(v[pos + k])) != static_cast<unsigned char>(entry[k]))
            return false;
    return true;
}

// One day or month part: a month name or a number, then the separator byte.
int DatePart(std::string_view v, size_t& pos) {
    const size_t n = v.size();
    for (int i = 0; i < 12; ++i) {
        // The tables share their indices, so "mag" and "may" both give 5. Three letters decide,
        // and the loop below steps over the rest of a longer name such as "march".
        if (MonthAt(v, pos, kMonthsFirst[i]) || MonthAt(v, pos, kMonthsSecond[i])) {
            while (pos < n && IsAlphaByte(static_cast<unsigned char>(v[pos]))) ++pos;
            if (pos < n) ++pos;
            return i + 1;
        }
    }
    // ParseLeadingInt takes the position by value, so the digits have to be stepped over
    // separately. An empty part gives 0.
    int value = ParseLeadingInt(v, pos);
    while (pos < n && IsDigitByte(static_cast<unsigned char>(v[pos]))) ++pos;
    if (pos < n) ++pos;
    return value;
}

int TimePart(std::string_view v, size_t& pos) {
    int value = 0;
    int digits = 0;
    while (pos < v.size() && digits < 4 && IsDigitByte(static_cast<unsigned char>(v[pos]))) {
        value = value * 10 + (v[pos] - '0');
        ++pos;
        ++digits;
    }
    // At the end of the value this leaves pos one past the size, so ParseTimeParts tests it before
    // reading on. "12:30" gives 12 with pos 3, then 30 with pos 6, and the seconds stay 0.
    ++pos;  // the separator, or the fifth digit of an over-long number
    return value;
}

// Compares instead of subtracting, because a difference could overflow for parts at the int limits
// and would wrap for the unsigned sizes of kSortLength.
template <class T>
int Order(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareDates(int kind, std::string_view a, std::string_view b) {
    DateOrder x = DateOrderFor(kind, a), y = DateOrderFor(kind, b);
    int r;
    if ((r = Order(x.first, y.first))) return r;
    if ((r = Order(x.second, y.second))) return r;
    return Order(x.third, y.third);
}

int CompareTimes(std::string_view a, std::string_view b) {
    TimeParts x = ParseTimeParts(a), y = ParseTimeParts(b);
    int r;
    if ((r = Order(x.hours, y.hours))) return r;
    if ((r = Order(x.minutes, y.minutes))) return r;
    return Order(x.seconds, y.seconds);
}

}  // namespace

int CompareGeneric(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int ca = FoldAscii(static_cast<unsigned char>(a[i]));
        int cb = FoldAscii(static_cast<unsigned char>(b[i]));
        // Both values lie between 0 and 255, so the difference cannot overflow, and bytes from
        // 0x80 up sort after ASCII.
        if (ca != cb) return ca - cb;
    }
    return EndDifference(a, b, n, true);
}

int CompareCaseSensitive(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int ca = static_cast<unsigned char>(a[i]);
        int cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) return ca - cb;
    }
    return EndDifference(a, b, n, false);
}

int ParseLeadingInt(std::string_view v, size_t pos) {
    const size_t n = v.size();
    while (pos < n && IsSpaceByte(static_cast<unsigned char>(v[pos]))) ++pos;
    bool negative = false;
    if (pos < n && (v[pos] == '+' || v[pos] == '-')) negative = v[pos++] == '-';
    int64_t value = 0;
    while (pos < n && IsDigitByte(static_cast<unsigned char>(v[pos]))) {
        // Once the value is past 2147483648 further digits are skipped but not added: the clamp
        // below saturates it anyway, and the product stays far inside 64 bits.
        if (value <= static_cast<int64_t>(INT_MAX) + 1) value = value * 10 + (v[pos] - '0');
        ++pos;
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

double ParseLeadingNumber(std::string_view v) {
    const char* p = v.data();
    const char* end = p + v.size();
    while (p < end && IsSpaceByte(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    // Decimal digits only: no hexadecimal, "inf" or "nan" spellings.
    if (p == end) return 0.0;
    // A point counts as a start only with a digit after it: ".5" is 0.5, "." is 0. A second sign,
    // as in "--5", also ends here with 0 instead of reaching from_chars, which accepts a minus
    // itself.
    if (!IsDigitByte(static_cast<unsigned char>(*p))) {
        if (*p != '.' || p + 1 == end || !IsDigitByte(static_cast<unsigned char>(p[1]))) return 0.0;
    }
    double value = 0.0;
    auto [stop, ec] = std::from_chars(p, end, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: decide by the decimal magnitude.
        long magnitude = 0;
        bool seenNonZero = false, inFraction = false;
        const char* q = p;
        for (; q < stop; ++q) {
            char c = *q;
            if (c == '.') {
                inFraction = true;
            } else if (IsDigitByte(static_cast<unsigned char>(c))) {
                // The value is 0.d... times ten to `magnitude`.
                if (c != '0') seenNonZero = true;
                if (seenNonZero && !inFraction) ++magnitude;
                if (!seenNonZero && inFraction) --magnitude;
            } else {
                break;  // the exponent
            }
        }
        // The exponent shifts the magnitude counted so far. "1e400" has one digit before the
        // point, so 1 + 400 = 401 gives infinity; "0.01e-400" starts from -1 and reaches -401,
        // which gives 0.
        if (q < stop)
            magnitude += ParseLeadingInt(std::string_view(q + 1, static_cast<size_t>(stop - q - 1)));
        value = magnitude > 0 ? HUGE_VAL : 0.0;
    } else if (ec != std::errc()) {
        return 0.0;
    }
    return negative ? -value : value;
}

int CompareNumeric(std::string_view a, std::string_view b) {
    double x = ParseLeadingNumber(a), y = ParseLeadingNumber(b);
    // A 0 may also stand for a value without a number, so it cannot be ranked as one. Equal
    // numbers written differently still get an order from their text: "07" sorts before "7".
    if (x == 0.0 || y == 0.0 || x == y || std::isunordered(x, y)) return CompareGeneric(a, b);
    return x > y ? 1 : -1;
}

DateParts ParseDateParts(std::string_view value) {
    DateParts d;
    size_t pos = 0;
    d.part1 = DatePart(value, pos);
    d.part2 = DatePart(value, pos);
    // The last part needs no separator after it and ends at the first byte that is not a digit, so
    // "31/01/2012 10:00" gives 31, 1 and 2012.
    d.part3 = pos < value.size() ? ParseLeadingInt(value, pos) : 0;
    return d;
}

bool ParseYearFirstDate(std::string_view v, int& year, int& month, int& day) {
    auto digit = [&](size_t i) { return i < v.size() && IsDigitByte(static_cast<unsigned char>(v[i])); };
    if (!(digit(0) && digit(1) && digit(2) && digit(3))) return false;
    // Eight bytes is the shortest form, as in 2012/1/3. It also makes v[4] below a valid read.
    if (v.size() < 8) return false;
    char sep = v[4];
    if (sep != '-' && sep != '/' && sep != '.') return false;
    size_t pos = 5;
    auto number = [&](int& out) {
        size_t start = pos;
        out = 0;
        while (digit(pos) && pos - start < 2) out = out * 10 + (v[pos++] - '0');
        // Takes one or two digits and refuses a third, so "2012-123-1" is not read as month 12.
        return pos > start && !digit(pos);
    };
    if (!number(month) || pos >= v.size() || v[pos] != sep) return false;
    ++pos;
    if (!number(day)) return false;
    if (pos < v.size() && v[pos] != ' ' && v[pos] != 'T' && v[pos] != 't') return false;
    year = (v[0] - '0') * 1000 + (v[1] - '0') * 100 + (v[2] - '0') * 10 + (v[3] - '0');
    return true;
}

DateOrder DateOrderFor(int kind, std::string_view value) {
    DateOrder o;
    // A refused value may already have left numbers in o.second and o.third. Each case below
    // assigns all three fields, so none of them survive.
    if (ParseYearFirstDate(value, o.first, o.second, o.third)) return o;
    DateParts d = ParseDateParts(value);
    switch (kind) {
        case kSortDateMDY:
            o = {d.part3, d.part1, d.part2};
            break;
        case kSortDateMY:
            // The year is the second part here: "03/2012" is parsed as 3, 2012, 0 and ordered as
            // 2012, 3, 0.
            o = {d.part2, d.part1, d.part3};
            break;
        default:
            o = {d.part3, d.part2, d.part1};
            break;
    }
    return o;
}

TimeParts ParseTimeParts(std::string_view value) {
    TimeParts t;
    size_t pos = 0;
    t.hours = TimePart(value, pos);
    if (pos < value.size()) t.minutes = TimePart(value, pos);
    if (pos < value.size()) t.seconds = TimePart(value, pos);
    return t;
}

bool LooksLikeDate(std::string_view v) {
    if (v.size() < 8) return false;
    auto digit = [&](size_t i) { return IsDigitByte(static_cast<unsigned char>(v[i])); };
    return digit(0) && digit(1) && !digit(2) && digit(3) && digit(4) && !digit(5) && digit(6) && digit(7);
}

int CompareByKind(int kind, std::string_view a, std::string_view b) {
    switch (kind) {
        case kSortCaseSensitive:
            return CompareCaseSensitive(a, b);
        case kSortNumeric:
            return CompareNumeric(a, b);
        case kSortDateDMY:
        case kSortDateMDY:
        case kSortDateMY:
            return CompareDates(kind, a, b);
        case kSortTime:
            return CompareTimes(a, b);
        case kSortLength:
            return Order(a.size(), b.size());
        case kSortAuto:
            // Both values must have the date shape. A date against anything else is compared by
            // its leading number, where "12/05/2001" counts as 12.
            if (LooksLikeDate(a) && LooksLikeDate(b)) return CompareDates(kSortDateDMY, a, b);
            return CompareNumeric(a, b);
        default:
            return CompareGeneric(a, b);
    }
}

}  // namespace mirelo
