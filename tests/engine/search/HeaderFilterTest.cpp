/*
 * Checks the header filter from the test of a single field up to its effect on a whole table. The
 * fixture's state holds one text per column and the shared options; ApplyHeaderFilter reads them
 * and moves records between the table's list and its hidden records. Calls build on each other, as
 * texts and options stay in the state until they are changed or cleared. The tests follow the
 * order of returning records, focus and selection, the modified flag, and the ways a filter ends:
 * an empty text, the Filter command or Save As.
 */
#include <gtest/gtest.h>

#include "SearchFixtures.h"
#include "TestSupport.h"
#include "engine/search/ApplyHeaderFilter.h"
#include "engine/search/FilterSaveRules.h"
#include "engine/search/HiddenRecords.h"
#include "engine/search/MatcherChoice.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// All cases look for "ab". By default the field must begin with it, whatever the case; anyway
// accepts it at any place, and whole wants the entire field. With both, it must stand as a word of
// its own: "x ab y" passes, "xaby" does not.
TEST(HeaderFilter, FilterTestOptionTable) {
    struct Case {
        const char* field;
        bool cs, anyway, whole;
        bool passes;
    } cases[] = {
        {"abc", false, false, false, true},  {"ABX", false, false, false, true},
        {"xab", false, false, false, false}, {"xab", false, true, false, true},
        {"AB", false, false, true, true},    {"abc", false, false, true, false},
        {"ABX", true, false, false, false},  {"ab", true, false, true, true},
        {"AB", true, false, true, false},    {"x ab y", false, true, true, true},
        {"xaby", false, true, true, false},  {"x AB", true, true, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterTest(c.field, "ab", {c.cs, c.anyway, c.whole}), c.passes)
            << c.field << " cs=" << c.cs << " any=" << c.anyway << " whole=" << c.whole;
}

class HeaderFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        FillTable(t, {"Name", "Tag"}, {{"abc", "1"}, {"xab", "2"}, {"ABX", "1"}, {"zz", "1"}, {"ab", "2"}});
        t.SetMessages(&msgs);
    }
    void Set(int column, std::string_view text) {
        state.SetText(column, text);
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
        // line.
        ASSERT_EQ(ApplyHeaderFilter(t, state, column), 0);
    }
    Table t;
    HeaderFilterState state;
    ScriptedMessages msgs;
};

TEST_F(HeaderFilterTest, TwoColumnsMustBothPassAndHiddenKeepTheirFields) {
    Set(0, "ab");
    EXPECT_EQ(ColumnTexts(t, 0), (std::vector<std::string>{"abc", "ABX", "ab"}));
    EXPECT_EQ(HiddenTexts(t, 0), (std::vector<std::string>{"xab", "zz"}));
    // The text "ab" of column 0 still applies, so the record "ab" now drops out for its tag 2.
    Set(1, "1");
    EXPECT_EQ(ColumnTexts(t, 0), (std::vector<std::string>{"abc", "ABX"}));
    for (const Record& r : t.HiddenRecords()) EXPECT_EQ(r.size(), 2u);
    EXPECT_FALSE(t.Modified());  // filtering is no change of data
}

TEST_F(HeaderFilterTest, RecordsThatComeBackGoBeforeThoseThatStayed) {
    Set(0, "ab");  // list abc ABX ab; hidden xab zz
    Set(0, "a");   // every record goes behind the hidden ones: xab zz abc ABX ab, walk keeps a*
    EXPECT_EQ(ColumnTexts(t, 0), (std::vector<std::string>{"abc", "ABX", "ab"}));
    // A changed option moves no record by itself; it takes effect with the next ApplyHeaderFilter,
    // here through Set.
    state.options.anyway = true;
    Set(0, "a");  // xab comes back in front of the records that stayed visible
    EXPECT_EQ(ColumnTexts(t, 0), (std::vector<std::string>{"xab", "abc", "ABX", "ab"}));
    EXPECT_EQ(HiddenTexts(t, 0), (std::vector<std::string>{"zz"}));
    Set(0, "");  // no text: every hidden record comes back at the end
    EXPECT_EQ(ColumnTexts(t, 0), (std::vector<std::string>{"xab", "abc", "ABX", "ab", "zz"}));
    EXPECT_TRUE(t.HiddenRecords().empty());
}

TEST_F(HeaderFilterTest, FocusStaysOnAPassingRecordElseGoesToTheFirst) {
    t.SetSelected(2, true);
    t.SetFocus(2);  // ABX
    Set(0, "ab");
    // Looked up through the focused index because the row number changes: ABX moves from 2 to 1
    // once xab is hidden.
    EXPECT_EQ(t.RecordAt(t.FocusedIndex()).Field(0), "ABX");
    EXPECT_EQ(t.SelectedCount(), 1);
    EXPECT_TRUE(t.IsSelected(t.FocusedIndex()));
    Set(0, "abc");
    EXPECT_EQ(t.FocusedIndex(), 0);
    EXPECT_EQ(t.SelectedCount(), 1);
    Set(0, "nothing");
    EXPECT_EQ(t.RecordCount(), 0);
    Set(0, "");
    EXPECT_EQ(t.RecordCount(), 5);
    // No hidden record brought selection or focus back with it.
    EXPECT_EQ(t.SelectedCount(), 1);
    // Adds up the flags kept in the records themselves; a record returning with an old flag would
    // make the sum 2, which FocusedIndex alone might not show.
    int focusedFlags = 0;
    for (int i = 0; i < t.RecordCount(); ++i) focusedFlags += t.RecordAt(i).Focused();
    EXPECT_EQ(focusedFlags, 1);
}

TEST_F(HeaderFilterTest, WithASortKeyTheRestoredOrderIsSortedAndNotModified) {
    {
        SortingState s_ = t.Sorting();
        s_.columns[0] = 0;
        t.SetSorting(s_);
    }
    {
        SortingState s_ = t.Sorting();
        s_.kinds[0] = 1;
        t.SetSorting(s_);
    }
    // Starts from an unmodified table, so that the check further down speaks of the filter runs
    // and not of the setup.
    t.MarkSaved();
    Set(0, "ab");
    EXPECT_EQ(ColumnTexts(t, 0), (std::vector<std::string>{"ab", "abc", "ABX"}));
    Set(0, "");
    EXPECT_EQ(ColumnTexts(t, 0), (std::vector<std::string>{"ab", "abc", "ABX", "xab", "zz"}));
    EXPECT_FALSE(t.Modified());
    // The opposite case: a flag that was set before filtering must survive it too.
    t.MarkModified();
    Set(0, "x");
    EXPECT_TRUE(t.Modified());  // put back as it was
}

TEST_F(HeaderFilterTest, TextsAreCutTo127BytesAndFollowTheirColumns) {
    Table u;
    std::string longField(130, 'a');
    // Differs from the filter text at byte 128 alone, so it would be hidden if the text kept 128
    // a's.
    std::string other = std::string(127, 'a') + "b";
    FillTable(u, {"c"}, {{longField}, {other}});
    HeaderFilterState s;
    s.SetText(0, std::string(140, 'a'));
    EXPECT_EQ(s.Text(0).size(), 127u);
    ApplyHeaderFilter(u, s, 0);
    EXPECT_EQ(u.RecordCount(), 2);  // both begin with 127 a's
    s.SetText(0, std::string(128, 'a'));
    ApplyHeaderFilter(u, s, 0);
    EXPECT_EQ(u.RecordCount(), 2);  // still: the 128th byte is not part of the text

    s.SetText(2, "c2");
    s.InsertColumn(1);
    EXPECT_EQ(s.Text(3), "c2");
    EXPECT_EQ(s.Text(1), "");
    // Column 0 goes with its long text; the empty text of the inserted column moves to 0 and "c2"
    // from 3 back to 2.
    s.RemoveColumn(0);
    EXPECT_EQ(s.Text(2), "c2");
    EXPECT_EQ(s.Text(0), "");
}

TEST_F(HeaderFilterTest, FilterCommandTogglesAndBringsEverythingBack) {
    ASSERT_EQ(FilterCommand(t, state), 0);
    EXPECT_EQ(t.FilterMode(), 1);
    Set(0, "ab");
    // Right after a toggle only the last column's notice acts.
    state.SetText(0, "zz");
    state.filterBarToggled = true;
    ApplyHeaderFilter(t, state, 0);
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_TRUE(state.filterBarToggled);
    ApplyHeaderFilter(t, state, 1);
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_FALSE(state.filterBarToggled);

    ASSERT_EQ(FilterCommand(t, state), 0);  // off
    EXPECT_EQ(t.FilterMode(), 0);
    EXPECT_EQ(t.RecordCount(), 5);
    EXPECT_TRUE(t.HiddenRecords().empty());
    EXPECT_FALSE(state.AnyText());

    // Mode 2 belongs to the extended filter; the command refuses with -1 and must leave the mode
    // alone.
    t.SetFilterMode(2);
    EXPECT_EQ(FilterCommand(t, state), -1);
    EXPECT_EQ(t.FilterMode(), 2);
}

TEST_F(HeaderFilterTest, SaveAsDropsTheHiddenRecordsAndTheBar) {
    FilterCommand(t, state);
    Set(0, "ab");
    DropFilterForSaveAs(t, state);
    EXPECT_TRUE(t.HiddenRecords().empty());
    EXPECT_EQ(t.FilterMode(), 0);
    // The listed records stay as filtered; xab and zz are gone from the table, not put back.
    EXPECT_EQ(ColumnTexts(t, 0), (std::vector<std::string>{"abc", "ABX", "ab"}));
    EXPECT_FALSE(state.AnyText());
    // A later Filter command switches the bar on again instead of off.
    FilterCommand(t, state);
    EXPECT_EQ(t.FilterMode(), 1);
}

// Ending an edit sets the modified flag, unlike filtering, which leaves it as it was.
TEST_F(HeaderFilterTest, EditEndedMarksModified) {
    FilterEditEnded(t);
    EXPECT_TRUE(t.Modified());
    FilterOptionsFromButton(t, state, 0, {false, true, false});
    EXPECT_TRUE(state.options.anyway);
}

}  // namespace
