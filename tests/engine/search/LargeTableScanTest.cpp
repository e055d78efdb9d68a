// The scans split large tables over threads; results must be those of a plain loop.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SearchFixtures.h"
#include "TestSupport.h"
#include "engine/search/ApplyHeaderFilter.h"
#include "engine/search/RunReport.h"
#include "engine/search/RunSearch.h"
#include "engine/search/SelectDuplicates.h"
#include "engine/sort/SortKind.h"
#include "engine/sort/SortState.h"
#include "engine/table/LoadFile.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

void FillNumbered(Table& t, int n, int modulo) {
    t.CreateColumns({"id", "v"});
    std::vector<Record> rows;
    rows.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::string id = std::to_string(i), v = "v" + std::to_string(i % modulo);
        rows.emplace_back(std::initializer_list<std::string_view>{id, v});
    }
    t.AppendRecords(std::move(rows));
}

TEST(LargeTableScan, SearchFindsTheFirstHitAndReportsProgressInOrder) {
    Table t;
    FillNumbered(t, 200000, 1000000);
    t.SetField(190000, 1, "hit");
    t.SetField(150000, 1, "hit");
    t.SetField(150001, 1, "hit");
    SearchSettings s;
    s.text = "hit";
    s.column = 1;
    t.SetFocus(0);
    std::vector<int> reported;
    EXPECT_EQ(FindSearchRow(t, s, [&](int n) { reported.push_back(n); }), 150000);
    std::vector<int> expected;
    for (int r = 1024; r <= 150000; r += 1024) expected.push_back(r + 1);
    EXPECT_EQ(reported, expected);

    t.SetField(5, 1, "hit");
    t.SetFocus(-1);
    EXPECT_EQ(FindSearchRow(t, s), 5);
    t.SetFocus(190000);
    EXPECT_EQ(FindSearchRow(t, s), -1);
}

TEST(LargeTableScan, FiltersKeepListOrder) {
    Table t;
    FillNumbered(t, 100000, 7);
    HeaderFilterState st;
    st.SetText(1, "v3");
    ASSERT_EQ(ApplyHeaderFilter(t, st, 1), 0);
    ASSERT_EQ(t.RecordCount(), 100000 / 7 + (100000 % 7 > 3 ? 1 : 0));
    for (int i = 0; i < t.RecordCount(); ++i) ASSERT_EQ(t.RecordAt(i).Field(0), std::to_string(3 + 7 * i));
    ASSERT_EQ(t.HiddenRecords().size(), static_cast<size_t>(100000 - t.RecordCount()));
    EXPECT_EQ(t.HiddenRecords()[0].Field(0), "0");
    EXPECT_EQ(t.HiddenRecords()[3].Field(0), "4");
    st.SetText(1, "");
    ApplyHeaderFilter(t, st, 1);

    ExtendedFilterSettings x;
    x.conditions[0].column = 1;
    x.conditions[0].op = FilterOperator::Equal;
    x.conditions[0].text = "V5";
    EXPECT_EQ(RunExtendedFilter(t, x), 14285);
    // All v5 records had been hidden by the first filter and came back in their order.
    for (int i = 0; i < t.RecordCount(); ++i) ASSERT_EQ(t.RecordAt(i).Field(0), std::to_string(5 + 7 * i));
}

// 150000 records "id;v;w" read through the file's mapping and sorted by v as
// numbers, so that the list's order is far from the file's.
void LoadSortedMapped(Table& t, const test::TempDir& dir, const std::function<std::string(int)>& third) {
    std::string text = "id;v;w\n";
    for (int i = 0; i < 150000; ++i)
        text += std::to_string(i) + ";" + std::to_string(i * 7919 % 1000) + ";" + third(i) + "\n";
    test::WriteBytes(dir / "t.csv", text);
    ReadOptions options;
    options.mapFrom = 1;
    ASSERT_EQ(LoadFile(t, (dir / "t.csv").string(), FormatChars{}, options), 3);
    SortSpec spec;
    spec.columns[0] = 1;
    spec.kinds[0] = kSortNumeric;
    ASSERT_TRUE(SortTable(t, spec).sorted);
}

// A table read from a file borrows its texts from the file's mapping; after a
// sort the scan reads them in the file's order, not the list's. The result is
// still that of a plain loop over the list, twice over (hidden records first).
TEST(LargeTableScan, FilterOfAMappedTableAfterASort) {
    test::TempDir dir;
    Table t;
    ASSERT_NO_FATAL_FAILURE(LoadSortedMapped(t, dir, [](int i) { return "w" + std::to_string(i % 11); }));
    // The ids a plain loop keeps, hidden records first, then the list.
    auto kept = [&](const std::function<bool(const Record&)>& keep) {
        std::vector<std::string> ids;
        for (const Record& r : t.HiddenRecords())
            if (keep(r)) ids.emplace_back(r.Field(0));
        for (const Record& r : t.Records())
            if (keep(r)) ids.emplace_back(r.Field(0));
        return ids;
    };
    auto listed = [&] {
        std::vector<std::string> ids;
        for (const Record& r : t.Records()) ids.emplace_back(r.Field(0));
        return ids;
    };
    HeaderFilterState st;
    std::vector<std::string> expected = kept([](const Record& r) { return r.Field(1).starts_with("4"); });
    st.SetText(1, "4");
    ASSERT_EQ(ApplyHeaderFilter(t, st, 1), 0);
    EXPECT_EQ(listed(), expected);
    expected =
        kept([](const Record& r) { return r.Field(1).starts_with("4") && r.Field(2).starts_with("w3"); });
    st.SetText(2, "w3");
    ASSERT_EQ(ApplyHeaderFilter(t, st, 2), 0);
    EXPECT_EQ(listed(), expected);
}

// After a sort a search reads each wave of rows in the file's order; the row it
// lands on is still the first hit in the list's order, either way from the focus.
TEST(LargeTableScan, SearchOfAMappedTableAfterASort) {
    test::TempDir dir;
    Table t;
    ASSERT_NO_FATAL_FAILURE(
        LoadSortedMapped(t, dir, [](int i) { return "w" + std::to_string(i % 997) + "x"; }));
    SearchSettings s;
    s.column = 2;
    auto plain = [&](int focus, bool back) {
        const int n = t.RecordCount();
        if (!back) {
            for (int r = focus + 1; r < n; ++r)
                if (t.RecordAt(r).Field(2) == s.text) return r;
        } else {
            for (int r = focus - 1; r >= 0; --r)
                if (t.RecordAt(r).Field(2) == s.text) return r;
        }
        return -1;
    };
    const struct {
        const char* text;
        int focus;
    } cases[] = {{"w5x", 0}, {"w5x", 70000}, {"w996x", 149000}, {"w1000x", 0}};
    for (const auto& c : cases) {
        s.text = c.text;
        t.SetFocus(c.focus);
        EXPECT_EQ(FindSearchRow(t, s), plain(c.focus, false)) << c.text << " from " << c.focus;
        EXPECT_EQ(FindSearchRow(t, s, {}, nullptr, SearchDirection::Backward), plain(c.focus, true))
            << c.text << " back from " << c.focus;
    }
    // Amounts beginning with "100" lie near the top of the sorted list: found
    // upwards from the end only in the second, larger wave.
    s.column = 1;
    s.text = "100";
    int expected = -1;
    for (int r = 148999; r >= 0 && expected < 0; --r)
        if (t.RecordAt(r).Field(1).starts_with("100")) expected = r;
    ASSERT_GT(expected, 0);
    t.SetFocus(149000);
    EXPECT_EQ(FindSearchRow(t, s, {}, nullptr, SearchDirection::Backward), expected);
}

TEST(LargeTableScan, DuplicateGroupsAcrossSliceBorders) {
    Table t;
    FillNumbered(t, 100000, 3);  // v0 v1 v2 repeating
    {
        ColumnFlags f_;
        f_.fill(false);
        t.SetExportColumnFlags(f_);
    }
    t.SetExportColumnFlag(1, true);
    EXPECT_EQ(SelectDuplicates(t, false), 100000 - 3);
    EXPECT_FALSE(t.IsSelected(0));
    EXPECT_FALSE(t.IsSelected(33334));  // first v1
    EXPECT_FALSE(t.IsSelected(66667));  // first v2
    EXPECT_TRUE(t.IsSelected(33333));
}

}  // namespace
