/*
 * Checks ParseInt16 against a table of texts, from blanks, signs and trailing characters to values
 * out of range.
 */
#include <gtest/gtest.h>

#include "engine/table/ParseNumber.h"

using namespace mirelo;

namespace {

// Header and companion numbers: the C library's decimal reading, then 16 bits.
TEST(ParseInt16, ReadsLikeTheLibraryAndNarrowsTo16Bits) {
    // 65546 - 65536 leaves 10; the twenty-digit texts saturate at the library's limits, whose low
    // 16 bits are all ones (-1) or all zeros (0).
    const std::vector<std::pair<std::string, int>> cases = {
        {"80", 80},
        {"  -3", -3},
        {"+7x", 7},
        {"", 0},
        {"x12", 0},
        {"12\r", 12},
        {"- 5", 0},
        {"\t\n 42", 42},
        {"32767", 32767},
        {"32768", -32768},
        {"65546", 10},
        {"-32769", 32767},
        {"99999999999999999999", -1},
        {"-99999999999999999999", 0},
    };
    // The brackets make blanks at either end visible in a failure.
    for (const auto& [text, want] : cases) EXPECT_EQ(ParseInt16(text), want) << "[" << text << "]";
}

}  // namespace
