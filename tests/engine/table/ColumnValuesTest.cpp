#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/table/ColumnValues.h"
#include "engine/table/Table.h"

using namespace mirelo;

namespace {

std::string Folded(std::string_view s) {
    std::string f(s);
    for (char& c : f)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return f;
}

// The rule read plainly: one pass in list order, the first spelling of each value.
std::vector<std::string> Reference(const Table& t, int column, bool trim) {
    std::map<std::string, std::string> first;  // folded -> spelling, in folded order
    for (const Record& r : t.Records()) {
        std::string_view v = r.Field(static_cast<size_t>(column));
        if (trim)
            while (!v.empty() && std::string_view(" \t\r\n\v\f").find(v.back()) != std::string_view::npos)
                v.remove_suffix(1);
        if (!v.empty()) first.emplace(Folded(v), std::string(v));
    }
    std::vector<std::string> out;
    for (auto& [key, spelling] : first) out.push_back(spelling);
    return out;
}

std::vector<std::string> Strings(const DistinctValueList& found) {
    return {found.values.begin(), found.values.end()};
}

// Enough records for the work to be shared between threads. Values come back in
// different spellings far apart; the spelling a record starts with is decided by
// where it first occurs, so the slices must agree on which one is first.
void FillLarge(Table& t, size_t n) {
    t.CreateColumns({"v", "w"});
    std::vector<Record> rows;
    rows.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t k = (i * 7919) % 50021;  // about four of each value, spread out
        std::string v = "Item" + std::to_string(k);
        if (i % 3 == 1) v = "ITEM" + std::to_string(k);
        if (i % 5 == 2) v += "  ";
        if (i % 11 == 0) v = i % 2 ? "" : " \t";
        if (i % 13 == 0) v = "_under" + std::to_string(k % 7);  // '_' sits between the cases
        // Long texts differing late, in case or in bytes above ASCII.
        if (i % 17 == 3)
            v = (i % 2 ? "A long SHARED beginning " : "a LONG shared Beginning ") + std::to_string(k % 300);
        if (i % 19 == 4)
            v = "Ville d\xC3\xA9" + std::string(k % 3, 'x') + (i % 2 ? "\xC3\x89T\xC3\x89" : "Ete");
        std::string w = std::to_string(i % 97);
        rows.emplace_back(std::initializer_list<std::string_view>{v, w});
    }
    t.AppendRecords(std::move(rows));
}

TEST(DistinctColumnValues, MatchTheRuleReadPlainlyOnALargeTable) {
    Table t;
    FillLarge(t, 300000);
    for (bool trim : {true, false}) {
        const DistinctValueList found = DistinctColumnValues(t, 0, trim);
        EXPECT_FALSE(found.stopped);
        EXPECT_EQ(Strings(found), Reference(t, 0, trim)) << trim;
    }
    EXPECT_EQ(DistinctColumnValues(t, 1, false).values.size(), 97u);
    EXPECT_TRUE(DistinctColumnValues(t, 2, false).values.empty());
    EXPECT_TRUE(DistinctColumnValues(t, -1, false).values.empty());
}

TEST(DistinctColumnValues, StoppedEarlyOffersSortedValuesOfTheRecordsSeen) {
    for (size_t n : {5000u, 300000u}) {  // worked on the calling thread, and shared out
        Table t;
        FillLarge(t, n);
        int asked = 0;
        const DistinctValueList found = DistinctColumnValues(t, 0, true, [&] { return ++asked >= 1; });
        EXPECT_TRUE(found.stopped) << n;
        EXPECT_GE(asked, 1);
        const std::vector<std::string> all = Reference(t, 0, true);
        std::set<std::string> known;
        for (const std::string& v : all) known.insert(Folded(v));
        std::vector<std::string> got = Strings(found);
        EXPECT_LT(got.size(), all.size()) << n;
        // Which spelling comes first among the records seen may differ from the whole list's.
        for (const std::string& v : got) EXPECT_TRUE(known.count(Folded(v))) << v;
        EXPECT_TRUE(std::is_sorted(got.begin(), got.end(), [](const std::string& a, const std::string& b) {
            return LessIgnoringAsciiCase(a, b);
        }));
        // Never asked to stop: everything.
        EXPECT_EQ(DistinctColumnValues(t, 0, true, [] { return false; }).values.size(), all.size());
    }
}

}  // namespace
