/*
 * Splits lines into fields and formats records into lines, comparing the results with tables of
 * small cases. One table covers both ways of splitting, chosen by the case's column count. The
 * last test feeds a formatted line back to SplitLine, which must undo the quoting. A quote
 * character of 0 turns quoting off, so quotes and delimiters are then plain text or plain
 * separators.
 */
#include <gtest/gtest.h>

#include "engine/table/FormatRecord.h"
#include "engine/table/LineSplit.h"

using namespace mirelo;

namespace {

struct SplitCase {
    char quote;
    std::string line;
    size_t columns;  // 0: SplitLine
    std::vector<std::string> fields;
};

TEST(LineSplit, FieldRulesTable) {
    // With a column count, surplus fields are unquoted and joined again in the last column:
    // 1;'2';'3;x';4 at two columns ends in 2;3;x;4. Missing fields are filled with empty ones.
    const std::vector<SplitCase> cases = {
        {'\'', "a;'b;c';'d''e';", 0, {"a", "b;c", "d'e"}},
        {'\'', "'abc' ;x", 0, {"'abc' ;x"}},
        {'\'', "'abc", 0, {"'abc"}},
        {'\'', "a'b;c", 0, {"a'b", "c"}},
        {'\'', "'';x", 0, {"", "x"}},
        {0, "a;;b", 0, {"a", "", "b"}},
        {0, "", 0, {}},
        {0, "Name;Town  ", 2, {"Name", "Town"}},
        {0, "x;y  ", 2, {"x", "y"}},
        {'\'', "x;y  ", 2, {"x", "y  "}},
        {0, "1;2;3;4", 2, {"1", "2;3;4"}},
        {'\'', "1;'2';'3;x';4", 2, {"1", "2;3;x;4"}},
        {0, "1;2;;;", 2, {"1", "2"}},
        {0, "1", 3, {"1", "", ""}},
        {'\'', "1", 3, {"1", "", ""}},
        {0, "a;b", 3, {"a", "b", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        if (c.columns == 0) {
            EXPECT_EQ(SplitLine(c.line, ';', c.quote), c.fields);
        } else {
            std::vector<std::string> got;
            SplitToColumns(c.line, got, c.columns, ';', c.quote);
            EXPECT_EQ(got, c.fields);
        }
    }
}

TEST(FormatRecord, QuotingRulesTable) {
    struct Case {
        char quote;
        std::vector<std::string_view> fields;
        std::string line;
    };
    const std::vector<Case> cases = {
        {'\'', {"a", "b;c", "d'e", ""}, "a;'b;c';'d''e';"},
        {'\'', {" x ", "y"}, " x ;y"},
        {0, {"a;b", "c"}, "a;b;c"},
        {'\'', {"'"}, "''''"},
    };
    for (const auto& c : cases) {
        Record r(c.fields);
        std::string out;
        FormatRecord(out, r, static_cast<int>(c.fields.size()), ';', c.quote, nullptr);
        EXPECT_EQ(out, c.line);
    }
}

TEST(FormatRecord, DisplayOrderAndRoundTripThroughSplit) {
    Record r({"one", "t;wo", "th'ree"});
    // Each entry names the record's field written at that place: field 2 first, then 0, then 1.
    std::vector<int> order{2, 0, 1};
    std::string out;
    FormatRecord(out, r, 3, ';', '\'', &order);
    EXPECT_EQ(out, "'th''ree';one;'t;wo'");
    EXPECT_EQ(SplitLine(out, ';', '\''), (std::vector<std::string>{"th'ree", "one", "t;wo"}));
}

}  // namespace
