// Random sequences of header and extended filters must never lose, duplicate or
// change a record, and must leave exactly the passing records in the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "SearchFixtures.h"
#include "engine/search/ApplyHeaderFilter.h"
#include "engine/search/MatcherChoice.h"
#include "engine/search/RunReport.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// Flattens the listed and the hidden records into one sorted vector, so that moves between the two
// lists and changes of order don't show, while a lost, doubled or altered record does. The fields
// "ab", "", "7" give "ab||7|".
std::vector<std::string> AllRecords(const Table& t) {
    std::vector<std::string> out;
    auto add = [&](const Record& r) {
        std::string line;
        for (size_t i = 0; i < r.size(); ++i) line += std::string(r.Field(i)) + "|";
        out.push_back(line);
    };
    for (const Record& r : t.Records()) add(r);
    for (const Record& r : t.HiddenRecords()) add(r);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(FilterInvariants, RandomHeaderAndExtendedFilters) {
    // A fixed seed gives the same sequence on each run, so the step number in a failure message
    // can be reached again.
    std::mt19937 rng(3);
    const char* values[] = {"ab", "AB", "abc", "b a", "", "xab", "ba", "a"};
    Table t;
    t.CreateColumns({"a", "b", "c"});
    std::vector<Record> rows;
    for (int i = 0; i < 300; ++i) {
        std::string id = std::to_string(i);
        // The running id makes each row unique; without it equal rows could stand in for one
        // another in the comparison.
        rows.emplace_back(std::initializer_list<std::string_view>{values[rng() % 8], values[rng() % 8], id});
    }
    t.AppendRecords(std::move(rows));
    const std::vector<std::string> all = AllRecords(t);
    HeaderFilterState st;
    for (int step = 0; step < 400; ++step) {
        // What a number does depends on the mode: 7 switches the bar off in mode 1 but runs an
        // extended filter in modes 0 and 2. Some draws, such as 9 in mode 0, do nothing.
        const int action = static_cast<int>(rng() % 10);
        if (t.FilterMode() != 2 && action < 6) {
            if (t.FilterMode() == 0) FilterCommand(t, st);
            const int c = static_cast<int>(rng() % 2);
            st.SetText(c, rng() % 3 ? values[rng() % 8] : "");
            st.options = {(rng() & 1) != 0, (rng() & 2) != 0, (rng() & 4) != 0};
            ASSERT_EQ(ApplyHeaderFilter(t, st, c), 0);
            // Both columns are tested although one text changed, since the other column's text
            // still applies.
            for (const Record& r : t.Records()) {
                for (int k = 0; k < 2; ++k) {
                    if (!st.Text(k).empty()) {
                        ASSERT_TRUE(FilterTest(r.Field(k), st.Text(k), st.options));
                    }
                }
            }
            for (const Record& r : t.HiddenRecords()) {
                // One failing column is enough to hide a record. With both texts empty none can
                // fail, so the hidden list must then be empty.
                bool fails = false;
                for (int k = 0; k < 2; ++k)
                    if (!st.Text(k).empty() && !FilterTest(r.Field(k), st.Text(k), st.options)) fails = true;
                ASSERT_TRUE(fails);
            }
        } else if (t.FilterMode() == 1 && action < 8) {
            FilterCommand(t, st);
            ASSERT_TRUE(t.HiddenRecords().empty());
        } else if (t.FilterMode() != 1 && action < 9) {
            ExtendedFilterSettings x;
            for (size_t i = 0; i < 3; ++i) {
                x.conditions[i].column = static_cast<int>(rng() % 4);  // 3 = none
                x.conditions[i].op = static_cast<FilterOperator>(rng() % 5);
                x.conditions[i].text = values[rng() % 8];
                x.conditions[i].kind = 1 + static_cast<int>(rng() % 2);
                x.conditions[i].negate = rng() & 1;
            }
            // Turns 3 into 0, so the first condition names a real column.
            x.conditions[0].column %= 3;
            x.joinAnd = {(rng() & 1) != 0, (rng() & 2) != 0};
            x.refine = rng() & 1;
            RunExtendedFilter(t, x);
            for (const Record& r : t.Records()) ASSERT_TRUE(TestRecord(x, r));
            // With refine, a record hidden by an earlier filter may pass x and still stay hidden.
            if (!x.refine) {
                for (const Record& r : t.HiddenRecords()) ASSERT_FALSE(TestRecord(x, r));
            }
        } else if (t.FilterMode() == 2) {
            CloseExtendedFilter(t);
            ASSERT_TRUE(t.HiddenRecords().empty());
        }
        ASSERT_EQ(AllRecords(t), all) << "step " << step;
        ASSERT_LE(t.SelectedCount(), 1);
    }
}

}  // namespace
