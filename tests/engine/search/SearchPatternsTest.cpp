/*
 * Checks the one-byte search patterns: which strings are accepted, what each pattern makes of a
 * field, the help text, and which bytes of a field a pattern selects.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/search/text/SearchPatterns.h"

using namespace mirelo;

namespace {

TEST(SearchPatterns, ValidOnlyAsOneOfTheSixSingleBytes) {
    for (const char* p : {"^", "$", "*", ">", "<", "|"}) EXPECT_TRUE(IsValidPattern(p)) << p;
    for (const char* p : {"", "^ ", "^abc", "**", "?", "a"}) EXPECT_FALSE(IsValidPattern(p)) << p;
}

// The three case patterns ignore the replacement. For "|" a digit or high byte continues a word,
// so "x1y" gives "X1y", while an apostrophe or hyphen ends it, hence "Mcdonald'S". The literals
// with \xDF are split because a hex escape would take the following "e" as another digit.
TEST(SearchPatterns, ApplyPatternCases) {
    struct Case {
        const char* field;
        const char* pattern;
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"abc", "^", "X-", "X-abc"},
        {"", "^", "X-", "X-"},
        {"abc", "$", "", "abc"},
        {"abc", "$", ";", "abc;"},
        {"anything", "*", "n/a", "n/a"},
        {"", "*", "n/a", "n/a"},
        {"hELLO wORLD", "|", "ignored", "Hello World"},
        {"mcdonald's", "|", "", "Mcdonald'S"},
        {"o'neil", "|", "", "O'Neil"},
        {"x1y", "|", "", "X1y"},
        {"ab-cd 3rd", "|", "", "Ab-Cd 3rd"},
        {"\xE9t\xE9 caf\xE9x", "|", "", "\xE9t\xE9 Caf\xE9x"},  // a high byte starts no word
        {"stra\xDF"
         "e",
         ">", "",
         "STRA\xDF"
         "E"},
        {"MiXeD \xC9", "<", "", "mixed \xC9"},
        {"", ">", "r", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyPattern(c.field, c.pattern, c.replacement), c.expected) << c.field << " " << c.pattern;
}

TEST(SearchPatterns, HelpTextAndSelections) {
    EXPECT_EQ(PatternHelpText(),
              "^\tBeginning of field\n$\tEnd of field\n*\tWhole field\n\n"
              ">\tMake UPPER CASE\n<\tMake lower case\n|\tMake Capital Case");
    test::ScriptedMessages m;
    ShowPatternHelp(m);
    ASSERT_EQ(m.shown.size(), 1u);
    EXPECT_EQ(m.shown[0].caption, "Search Pattern Help");
    EXPECT_EQ(m.shown[0].icon, MsgIcon::Information);

    // n is the field length; the pair lets EXPECT_EQ compare start and length together.
    auto sel = [](const char* p, size_t n) {
        TextRange r = PatternSelection(p, n);
        return std::make_pair(r.start, r.length);
    };
    EXPECT_EQ(sel("^", 5), std::make_pair(size_t{0}, size_t{1}));
    // The end is shown by the last byte, 5 - 1 = 4.
    EXPECT_EQ(sel("$", 5), std::make_pair(size_t{4}, size_t{1}));
    EXPECT_EQ(sel("*", 5), std::make_pair(size_t{0}, size_t{5}));
    EXPECT_EQ(sel(">", 5), std::make_pair(size_t{0}, size_t{0}));
    // An empty field has no last byte; 0 - 1 would wrap around in size_t, so the range must be
    // empty.
    EXPECT_EQ(sel("$", 0), std::make_pair(size_t{0}, size_t{0}));
}

}  // namespace
