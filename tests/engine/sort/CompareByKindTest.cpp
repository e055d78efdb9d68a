/*
 * Pins down how two texts compare under each kind code, how dates, times and numbers are read from
 * them, and that precomputed keys agree with both. A table of text pairs goes through
 * CompareByKind in both directions, so a row states its case once. The readers of dates, times and
 * numbers have checks of their own, which help tell a text that was read wrongly from one that was
 * compared wrongly. The last test sets the keys from SortKeys.h against CompareByKind over a mixed
 * list of texts, so what the table proves carries over to the keys.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/sort/CompareByKind.h"
#include "engine/sort/SortKeys.h"

namespace mirelo {
namespace {

// Comparators may return any magnitude, so only the sign is checked: CompareGeneric("aB", "ad")
// gives -2, which becomes -1 here.
int Sign(int v) { return (v > 0) - (v < 0); }

// Both texts are C strings and end at their first zero byte. A case with a zero byte inside needs
// a std::string with a count, as in EmbeddedZeroByteIsLonger.
struct Case {
    int kind;
    const char* a;
    const char* b;
    int sign;  // expected sign of CompareByKind(kind, a, b)
};

// The Auto rows use texts whose readings disagree: 12/05/2001 is after 13/04/2001 as a date,
// though 12 is below 13 as a number. One text that is no date takes the pair to numbers, hence 12
// > 7 in the row after it.
const Case kCases[] = {
    // Generic: ASCII folding, unsigned bytes, the shorter text first.
    {1, "abc", "ABC", 0},
    {1, "ab", "abc", -1},
    {1, "_x", "ax", -1},
    {1, "Z", "a", 1},
    {1, "[", "a", -1},
    {1, "\xe9", "z", 1},      // bytes above 127 compare unsigned
    {1, "\xc9", "\xe9", -1},  // and do not fold
    {1, "", "", 0},
    {1, "ab", std::string_view("ab\0", 3).data(), 0},  // (C string: same text)
    // Case Sensitive.
    {2, "B", "a", -1},
    {2, "abc", "ABC", 1},
    {2, "1", "A", -1},
    {2, "abc", "abc", 0},
    // Numeric, with Generic text order on zero and on equal values.
    {3, "10", "9", 1},
    {3, "-5", "3", -1},
    {3, "0", "-5", 1},
    {3, "", "7", -1},
    {3, "2.50", "2.5", 1},
    {3, "1", "1.0", -1},
    {3, "abc", "5", 1},
    {3, "0", "5", -1},
    {3, "1,5", "1.2", -1},  // '1,5' is 1
    {3, "  42", "7", 1},
    {3, "+3", "2", 1},
    {3, "1e3", "999", 1},
    {3, ".5", "0.4", 1},   // '.5' is a number too
    {3, "0x10", "5", -1},  // no hexadecimal: 0, then text
    {3, "inf", "5", 1},    // no spelled infinity: 0, then text ('i' after '5')
    {3, "1e999", "5", 1},  // too large: as large as it gets
    {3, "-1e999", "-5", -1},
    {3, "1e-999", "5", -1},  // too small: 0, then text ('1' before '5')
    // Double precision: more than seven significant digits still order by value.
    {3, "123456789", "123456788", 1},
    {3, "16777217", "16777216", 1},
    {3, "1000000.01", "1000000.02", -1},
    {3, "20261222103000", "20261222102959", 1},
    // Date D-M-Y / M-D-Y / M-Y.
    {4, "05/03/2001", "31/12/2000", 1},
    {4, "5 mar 2001", "05-03-2001", 0},
    {4, "5 mag 2001", "5 may 2001", 0},
    {4, "31/12/99", "01/01/2000", -1},
    {4, "", "01/01/0001", -1},
    {4, "1-Dic-2000", "1-Nov-2000", 1},
    {5, "03/05/2001", "04/04/2001", -1},
    {5, "Jan 5, 2001", "01/05/2001", 0},
    {5, "12/31/2000", "01/01/2001", -1},
    {6, "03-2001", "12-2000", 1},
    {6, "mar 2001", "03-2001", 0},
    // Time.
    {7, "9:05", "10:00", -1},
    {7, "10:00:01", "10:00", 1},
    {7, "12:30", "12:30:00", 0},
    {7, "1:00 PM", "1:00", 0},
    {7, "9.05.10", "9:05:10", 0},
    // Length.
    {8, "abcd", "xyz", 1},
    {8, "ab", "cd", 0},
    {8, "", "a", -1},
    // Auto.
    {9, "12/05/2001", "13/04/2001", 1},
    {9, "12/05/2001", "7", 1},
    {9, "01.02.2003 10:00", "31.12.2002", 1},
    {9, "1/5/2001", "2", -1},      // not a date: numbers 1 and 2
    {9, "2001-05-12", "2001", 1},  // not a date: 2001 = 2001, then text
    // Codes 0, 10 and above compare like Generic.
    {0, "abc", "ABD", -1},
    {10, "b", "A", 1},
    {11, "abc", "ABC", 0},
    {255, "Z", "a", 1},
};

TEST(CompareByKindTest, TableOfCases) {
    for (const Case& c : kCases) {
        EXPECT_EQ(Sign(CompareByKind(c.kind, c.a, c.b)), c.sign)
            << "kind " << c.kind << " '" << c.a << "' vs '" << c.b << "'";
        // Swapping the texts must flip the sign, and 0 must stay 0. A comparator that answers
        // "less" both ways fails here even where the first check passes.
        EXPECT_EQ(Sign(CompareByKind(c.kind, c.b, c.a)), -c.sign)
            << "kind " << c.kind << " reversed '" << c.a << "'";
    }
}

TEST(CompareByKindTest, EmbeddedZeroByteIsLonger) {
    // The count keeps the zero byte. Built from the literal alone, the string would stop at "ab"
    // and both comparisons would see equal texts.
    std::string withZero("ab\0", 3);
    EXPECT_LT(CompareGeneric("ab", withZero), 0);
    EXPECT_GT(CompareCaseSensitive(withZero, "ab"), 0);
}

TEST(CompareByKindTest, TextKindsReturnTheByteDifference) {
    EXPECT_EQ(CompareGeneric("aB", "ad"), 'b' - 'd');
    EXPECT_EQ(CompareCaseSensitive("a", "A"), 'a' - 'A');
    // The end of the shorter text counts as byte 0, so the third position gives 0 - 'c' = -99.
    EXPECT_EQ(CompareGeneric("ab", "abc"), -'c');
}

// Parts come back in the order of the text; which one is the day or the month is left to the
// caller. A two-digit year stays 99, a month name in third place gives 0, and a number too large
// for an int stops at INT32_MAX.
TEST(ParseDatePartsTest, TableOfValues) {
    struct {
        const char* value;
        int p1, p2, p3;
    } cases[] = {
        {"5-Mar-2001", 5, 3, 2001},
        {"Jan 5, 2001", 1, 5, 2001},
        {"Marzo 3 2001", 3, 3, 2001},
        {"March 3 2001", 3, 3, 2001},
        {"31/12/99", 31, 12, 99},
        {"", 0, 0, 0},
        {" 12-05-2001", 12, 12, 5},
        {"12", 12, 0, 0},
        {"12/05", 12, 5, 0},
        {"gen/feb/mar", 1, 2, 0},
        {"ma", 0, 0, 0},
        {"-3/-4/-5", -3, 3, -4},
        {"3/ -4/ 2001", 3, -4, -4},
        {"SET 2001", 9, 2001, 0},
        {"01.02.2003 10:00", 1, 2, 2003},
        {"99999999999/1/2", INT32_MAX, 1, 2},
    };
    for (const auto& c : cases) {
        DateParts d = ParseDateParts(c.value);
        EXPECT_EQ(d.part1, c.p1) << c.value;
        EXPECT_EQ(d.part2, c.p2) << c.value;
        EXPECT_EQ(d.part3, c.p3) << c.value;
    }
}

// The rows expect "PM" to be ignored, a fourth part to be dropped and the hours to keep four
// digits of "12345". The leading space of " 9:05" ends an empty first part, so 9 lands in the
// minutes.
TEST(ParseTimePartsTest, TableOfValues) {
    struct {
        const char* value;
        int h, m, s;
    } cases[] = {
        {"12:30", 12, 30, 0}, {"9.05.10", 9, 5, 10},     {"1:00 PM", 1, 0, 0},        {" 9:05", 0, 9, 5},
        {"", 0, 0, 0},        {"12345:10", 1234, 0, 10}, {"23:59:59:99", 23, 59, 59}, {"ab", 0, 0, 0},
    };
    for (const auto& c : cases) {
        TimeParts t = ParseTimeParts(c.value);
        EXPECT_EQ(t.hours, c.h) << c.value;
        EXPECT_EQ(t.minutes, c.m) << c.value;
        EXPECT_EQ(t.seconds, c.s) << c.value;
    }
}

// The accepted texts start with two digits, a separator, two digits and a separator. "12345678" is
// as long as "12-05-01" but has no separators, and "12/05/0" is one character shorter.
TEST(LooksLikeDateTest, TableOfValues) {
    EXPECT_TRUE(LooksLikeDate("12/05/2001"));
    EXPECT_TRUE(LooksLikeDate("12-05-01"));
    EXPECT_TRUE(LooksLikeDate("01.02.2003 10:00"));
    EXPECT_FALSE(LooksLikeDate("1/5/2001"));
    EXPECT_FALSE(LooksLikeDate("2001-05-12"));
    EXPECT_FALSE(LooksLikeDate("12/05/0"));
    EXPECT_FALSE(LooksLikeDate("12345678"));
}

TEST(ParseLeadingNumberTest, DecimalOnly) {
    // Leading blanks are skipped and reading stops at 'x': -12.5 times 10 is -125.
    EXPECT_DOUBLE_EQ(ParseLeadingNumber(" \t-12.5e1x"), -125.0);
    // An exponent without digits is not part of the number, so the 1 before it still counts.
    EXPECT_DOUBLE_EQ(ParseLeadingNumber("1e"), 1.0);
    EXPECT_DOUBLE_EQ(ParseLeadingNumber("1e+"), 1.0);
    EXPECT_DOUBLE_EQ(ParseLeadingNumber("5."), 5.0);
    EXPECT_EQ(ParseLeadingNumber("."), 0.0);
    EXPECT_EQ(ParseLeadingNumber("-"), 0.0);
    EXPECT_EQ(ParseLeadingNumber("nan"), 0.0);
    EXPECT_EQ(ParseLeadingNumber("0x1p3"), 0.0);
    // 2^53 + 1 has no exact double; it lies halfway between two neighbours and rounds to the even
    // one, 2^53.
    EXPECT_EQ(ParseLeadingNumber("9007199254740993"), 9007199254740992.0);
}

// The precomputed keys must order exactly like CompareByKind, for every kind.
TEST(SortKeysTest, KeysCompareLikeTheTexts) {
    // Several texts agree in their first eight letters and differ only later, by length, by case
    // or by a zero byte. A key that holds just the beginning of a text has to settle those some
    // other way.
    std::vector<std::string> values = {"",
                                       "0",
                                       "00",
                                       "0.0",
                                       "-0",
                                       "1",
                                       "1.0",
                                       "01",
                                       "+1",
                                       "2.5",
                                       "2.50",
                                       "10",
                                       "9",
                                       "-5",
                                       "abc",
                                       "ABC",
                                       "abcdefgh",
                                       "ABCDEFGHI",
                                       "abcdefghij",
                                       "abcdefgH",
                                       "_x",
                                       "Z",
                                       "a",
                                       "\xe9t\xe9",
                                       "12/05/2001",
                                       "13/04/2001",
                                       "12/05/2001 x",
                                       "5 mar 2001",
                                       "05-03-2001",
                                       "Jan 5, 2001",
                                       "12:30",
                                       "9:05:10",
                                       "1e999",
                                       "123456789",
                                       "123456788",
                                       "12345678",
                                       "1/5/2001",
                                       "03-2001",
                                       "12-2000",
                                       std::string("ab\0", 3),
                                       std::string("abcdefgh\0", 9)};
    std::mt19937 rng(7);
    const char alphabet[] = "0123456789/:-. aAbBzZ_";
    for (int i = 0; i < 300; ++i) {
        std::string s;
        int len = static_cast<int>(rng() % 14);
        // sizeof counts the terminating zero, so one is taken off to keep it out of the texts. The
        // alphabet is mostly digits and separators, which lets short random texts come close to
        // dates, times and numbers.
        for (int k = 0; k < len; ++k) s += alphabet[rng() % (sizeof alphabet - 1)];
        values.push_back(s);
    }
    // 0, 10 and 11 lie outside the kinds with rules of their own and must order like Generic in
    // the keys too.
    for (int kind = 0; kind <= 11; ++kind) {
        // DispatchKind turns the run-time code into the template argument K that KindTraits needs.
        // A failed ASSERT leaves only this lambda, so the remaining kinds still run.
        sortkeys::DispatchKind(kind, [&]<int K>() {
            using T = sortkeys::KindTraits<K>;
            // Keys are made once per text, after the list has stopped growing, so the strings stay
            // in place while the keys are compared.
            std::vector<typename T::Key> keys;
            for (const std::string& v : values) keys.push_back(T::Make(v));
            for (size_t i = 0; i < values.size(); ++i)
                for (size_t j = 0; j < values.size(); ++j)
                    ASSERT_EQ(Sign(T::Compare(keys[i], keys[j])),
                              Sign(CompareByKind(kind, values[i], values[j])))
                        << "kind " << kind << " '" << values[i] << "' vs '" << values[j] << "'";
        });
    }
}

}  // namespace
}  // namespace mirelo
