#include <gtest/gtest.h>

#include "SearchFixtures.h"
#include "TestSupport.h"
#include "engine/search/RunSearch.h"
#include "engine/search/SearchDialogRules.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

class RunSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        FillTable(t, {"City", "Note"}, {{"Cromer", "x"}, {"Rome", "y"}, {"Romania", "z"}, {"Paris", "rome"}});
        t.SetMessages(&msgs);
    }
    SearchSettings Settings(std::string text, int column = 0) {
        SearchSettings s;
        s.text = std::move(text);
        s.column = column;
        s.fieldPosition = column;
        return s;
    }
    Table t;
    ScriptedMessages msgs;
};

TEST_F(RunSearchTest, PrefixByDefaultAnywhereWithAnyway) {
    SearchSettings s = Settings("Rom");
    EXPECT_EQ(RunSearch(t, s), 1);
    EXPECT_EQ(t.FocusedIndex(), 1);
    EXPECT_EQ(t.SelectedCount(), 1);
    EXPECT_EQ(RunSearch(t, s), 2);   // Search Next goes on after the focused row
    EXPECT_EQ(RunSearch(t, s), -1);  // Cromer is not a prefix match, no wrap-around
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].text, "End of File");
    EXPECT_EQ(msgs.shown[0].caption, "Search");
    EXPECT_EQ(msgs.shown[0].icon, MsgIcon::Information);
    EXPECT_TRUE(t.IsSelected(2));  // an unmatched search leaves the selection alone

    t.SetFocus(-1);
    s.anyway = true;
    EXPECT_EQ(FindSearchRow(t, s), 0);  // Cromer, from row 0 with no focus
}

// Find Previous: the rows before the focused one, upwards; the first row again when
// the focus is on it; from the last row without a focus; no wrap-around.
TEST_F(RunSearchTest, BackwardSearchMirrorsSearchNext) {
    SearchSettings s = Settings("rom");
    s.anyway = true;
    s.column = 2;  // all fields: Paris has "rome" in Note
    struct Step {
        int focus;
        int expected;
    };
    for (const Step& c : {Step{3, 2}, Step{2, 1}, Step{1, 0}, Step{0, 0}, Step{-1, 3}}) {
        t.SetFocus(c.focus);
        EXPECT_EQ(FindSearchRow(t, s, {}, nullptr, SearchDirection::Backward), c.expected) << c.focus;
    }
    s.text = "Rom";
    s.anyway = false;
    s.column = 0;
    t.SetFocus(1);
    EXPECT_EQ(FindSearchRow(t, s, {}, nullptr, SearchDirection::Backward), -1);  // Cromer: no prefix
    s.regex = true;
    s.text = "^R.m";
    t.SetFocus(3);
    EXPECT_EQ(FindSearchRow(t, s, {}, nullptr, SearchDirection::Backward), 2);

    // Over many rows the running number goes down in steps of 1024.
    Table big;
    big.CreateColumns({"a"});
    std::vector<Record> rows;
    for (int i = 0; i < 5000; ++i)
        rows.emplace_back(std::initializer_list<std::string_view>{i == 100 ? "hit" : "n"});
    big.AppendRecords(std::move(rows));
    big.SetFocus(4999);
    std::vector<int> shown;
    SearchSettings h = Settings("hit");
    EXPECT_EQ(FindSearchRow(
                  big, h, [&](int r) { shown.push_back(r); }, nullptr, SearchDirection::Backward),
              100);
    EXPECT_EQ(shown, (std::vector<int>{4097, 3073, 2049, 1025}));
}

TEST_F(RunSearchTest, FocusOnLastRowExaminesItAgain) {
    SearchSettings s = Settings("", 1);  // an empty text with Anyway off matches the first row examined
    t.SetFocus(3);
    EXPECT_EQ(RunSearch(t, s), 3);
    s.text = "nothing";
    EXPECT_EQ(RunSearch(t, s), -1);
    EXPECT_EQ(msgs.LastText(), "End of File");
}

TEST_F(RunSearchTest, AllFieldsFindsAnyColumnAndReportsEvery1024Rows) {
    Table big;
    big.CreateColumns({"a", "b"});
    std::vector<Record> rows;
    for (int i = 0; i < 3000; ++i) rows.emplace_back(std::initializer_list<std::string_view>{"-", "-"});
    big.AppendRecords(std::move(rows));
    big.SetField(2500, 1, "hit");
    big.SetColumnOrder({1, 0});
    std::vector<int> reported;
    SearchSettings s;
    s.text = "hit";
    s.column = 2;  // all fields
    EXPECT_EQ(FindSearchRow(big, s, [&](int n) { reported.push_back(n); }), 2500);
    EXPECT_EQ(reported, (std::vector<int>{1, 1025, 2049}));
}

TEST_F(RunSearchTest, SortedJumpLandsOnTheFirstRowNotBelowTheText) {
    Table s3;
    FillTable(s3, {"k"}, {{"a"}, {"k"}, {"p"}});
    EXPECT_EQ(SortedJump(s3, 0, "m", false), 2);
    EXPECT_EQ(SortedJump(s3, 0, "z", false), 2);
    EXPECT_EQ(SortedJump(s3, 0, "a", false), 0);
    EXPECT_EQ(SortedJump(s3, 0, "K", false), 1);
    EXPECT_EQ(SortedJump(s3, 0, "K", true), 0);  // 'K' sorts before 'a' by byte

    // Sorted Search is used only on the column of sort key 1 and never says End of File.
    SearchSettings s = Settings("m");
    s.sortedSearch = true;
    s3.SetMessages(&msgs);
    {
        SortingState s_ = s3.Sorting();
        s_.columns[0] = 0;
        s3.SetSorting(s_);
    }
    s3.SetFocus(2);
    EXPECT_EQ(RunSearch(s3, s), 2);
    EXPECT_TRUE(msgs.shown.empty());
    {
        SortingState s_ = s3.Sorting();
        s_.columns[0] = -1;
        s3.SetSorting(s_);
    }
    EXPECT_EQ(RunSearch(s3, s), -1);  // plain scan from the last row: 'p' is no prefix 'm'

    Table empty;
    empty.CreateColumns({"k"});
    {
        SortingState s_ = empty.Sorting();
        s_.columns[0] = 0;
        empty.SetSorting(s_);
    }
    empty.SetMessages(&msgs);
    EXPECT_EQ(RunSearch(empty, s), -1);
    EXPECT_EQ(msgs.LastText(), "End of File");
}

TEST_F(RunSearchTest, DialogRulesFollowSortKeyAndAnyway) {
    {
        SortingState s_ = t.Sorting();
        s_.columns[0] = 1;
        t.SetSorting(s_);
    }
    t.SetColumnOrder({1, 0});  // key column shown at position 0
    SearchSettings stored;
    stored.sortedSearch = true;
    stored.wholeWords = true;
    stored.anyway = true;
    SearchDialogRules d(t, stored);
    // Opened on the key column with Sorted Search on: Anyway and Whole words cleared and off.
    EXPECT_TRUE(d.state().sortedEnabled);
    EXPECT_TRUE(d.state().sortedSearch);
    EXPECT_FALSE(d.state().anywayEnabled || d.state().anyway || d.state().wholeWords);
    EXPECT_FALSE(d.state().wholeWordsEnabled || d.state().modeEnabled);

    d.SortedClicked(false);
    EXPECT_TRUE(d.state().anywayEnabled && d.state().wholeWordsEnabled && d.state().modeEnabled);
    d.AnywayClicked(true);
    EXPECT_FALSE(d.state().sortedEnabled || d.state().sortedSearch);
    d.FieldChanged(1);  // not the key column
    EXPECT_FALSE(d.state().sortedEnabled);
    d.FieldChanged(0);  // the key column, but Anyway is on
    EXPECT_FALSE(d.state().sortedEnabled);
    d.AnywayClicked(false);
    EXPECT_TRUE(d.state().sortedEnabled);
    EXPECT_FALSE(d.state().wholeWordsEnabled || d.state().wholeWords);

    d.SetText("abc");
    SearchSettings accepted = d.Accept(t);
    EXPECT_EQ(accepted.fieldPosition, 0);
    EXPECT_EQ(accepted.column, 1);  // through the header order
    d.FieldChanged(2);
    EXPECT_EQ(d.Accept(t).column, 2);  // all fields

    // The column menu presets the field to the clicked column's display position.
    t.SetLastClick(t.LastClickRow(), 0);
    EXPECT_EQ(ColumnSearchPresetPosition(t), 1);
    SearchDialogRules preset(t, SearchSettings{}, ColumnSearchPresetPosition(t));
    EXPECT_EQ(preset.state().fieldPosition, 1);
    EXPECT_FALSE(preset.state().sortedEnabled);
    t.SetLastClick(t.LastClickRow(), -1);
    EXPECT_EQ(ColumnSearchPresetPosition(t), -1);

    // Close keeps field and mode, takes text and boxes as last read.
    SearchDialogRules closing(t, SearchSettings{});
    closing.SetText("typed");
    EXPECT_EQ(closing.Close(SearchSettings{}).text, "");
    closing.AnywayClicked(true);
    closing.FieldChanged(1);
    SearchSettings kept = closing.Close(SearchSettings{});
    EXPECT_EQ(kept.text, "typed");
    EXPECT_TRUE(kept.anyway);
    EXPECT_EQ(kept.fieldPosition, 0);
}

// "Regular expression" takes Sorted Search, Anyway, the mode and Whole words out of
// play, allows a longer text, and keeps "Search" off while the expression is bad.
TEST_F(RunSearchTest, DialogRulesWithARegularExpression) {
    {
        SortingState s_ = t.Sorting();
        s_.columns[0] = 1;
        t.SetSorting(s_);
    }
    t.SetColumnOrder({1, 0});
    SearchSettings stored;
    stored.sortedSearch = true;
    SearchDialogRules d(t, stored);
    ASSERT_TRUE(d.state().sortedSearch);
    d.RegexClicked(true);
    const SearchDialogState& s = d.state();
    EXPECT_FALSE(s.sortedEnabled || s.sortedSearch || s.anywayEnabled || s.wholeWordsEnabled ||
                 s.modeEnabled);
    d.FieldChanged(0);  // the key column: still nothing to switch on
    EXPECT_FALSE(s.sortedEnabled || s.anywayEnabled || s.modeEnabled);
    d.AnywayClicked(true);
    EXPECT_FALSE(s.anyway);

    const std::string longer = "^[A-Z]{2}[0-9]{4}@example\\.com$";
    ASSERT_GT(longer.size(), kMaxSearchText);
    d.SetText(longer);
    EXPECT_TRUE(s.searchEnabled);
    EXPECT_EQ(s.problem, "");
    d.SetText("(ab");
    EXPECT_FALSE(s.searchEnabled);
    EXPECT_EQ(s.problem, "missing closing parenthesis at character 4");
    d.SetText(longer);
    SearchSettings accepted = d.Accept(t);
    EXPECT_TRUE(accepted.regex);
    EXPECT_EQ(accepted.text, longer);
    EXPECT_FALSE(accepted.sortedSearch);

    // Off again: the text is cut to the plain limit, and an invalid text is no
    // expression any more.
    d.SetText("(ab");
    d.RegexClicked(false);
    EXPECT_TRUE(s.searchEnabled);
    EXPECT_TRUE(s.anywayEnabled);
    EXPECT_TRUE(s.sortedEnabled);
    d.SetText(longer);
    EXPECT_EQ(d.Accept(t).text, longer.substr(0, kMaxSearchText));
    // Opening on stored settings with an expression keeps it whole.
    SearchDialogRules again(t, accepted);
    EXPECT_TRUE(again.state().regex);
    EXPECT_EQ(again.state().text, longer);
    EXPECT_FALSE(again.state().anywayEnabled);
}

// The count covers the whole table whatever the focus, with the search's own test.
TEST_F(RunSearchTest, CountsTheMatchingRecordsOfTheWholeTable) {
    struct Case {
        const char* text;
        int column;  // 2: all fields
        bool anyway, caseSensitive;
        int count;
    };
    const Case cases[] = {
        {"Rom", 0, false, false, 2},                             // Rome, Romania; not Cromer
        {"Rom", 0, true, false, 3},                              // and Cromer
        {"Rom", 0, true, true, 2},                               // not Cromer's "rom"
        {"rome", 2, false, false, 2},                            // Rome in City, rome in Note
        {"zzz", 2, true, false, 0},   {"", 1, false, false, 4},  // an empty text matches every field
    };
    t.SetFocus(3);
    for (const Case& c : cases) {
        SearchSettings s = Settings(c.text, c.column);
        s.anyway = c.anyway;
        s.caseSensitive = c.caseSensitive;
        EXPECT_EQ(CountSearchMatches(t, s), c.count) << c.text << " column " << c.column;
    }
    EXPECT_EQ(t.FocusedIndex(), 3);  // counting moves nothing
    Table empty;
    EXPECT_EQ(CountSearchMatches(empty, Settings("a")), 0);
}

}  // namespace
