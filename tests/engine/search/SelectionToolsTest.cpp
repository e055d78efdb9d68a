/*
 * Checks the commands that work on the selection: selecting duplicates, going to a record,
 * stepping through the selected records, inverting and selecting all. The duplicate tests first
 * choose the columns to compare through the table's export flags, and the search then sorts the
 * table before it selects. Several tests run commands one after another on the same table, so the
 * focus, order and selection left by one step are the input of the next.
 */
#include <gtest/gtest.h>

#include "SearchFixtures.h"
#include "TestSupport.h"
#include "engine/search/SelectDuplicates.h"
#include "engine/search/SelectionTools.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

class SelectionToolsTest : public ::testing::Test {
protected:
    void SetUp() override { t.SetMessages(&msgs); }
    // Clears all flags before setting the given ones, so that nothing chosen earlier stays chosen.
    // The positions are display positions.
    void ChooseOnly(std::initializer_list<int> positions) {
        {
            ColumnFlags f_;
            f_.fill(false);
            t.SetExportColumnFlags(f_);
        }
        for (int p : positions) t.SetExportColumnFlag(static_cast<size_t>(p), true);
    }
    std::vector<std::string> SelectedTexts(int column) {
        std::vector<std::string> out;
        for (int i : t.SelectedIndices()) out.emplace_back(t.RecordAt(i).Field(static_cast<size_t>(column)));
        return out;
    }
    Table t;
    ScriptedMessages msgs;
};

TEST_F(SelectionToolsTest, DuplicatesSelectAllButTheFirstOfEachGroup) {
    FillTable(t, {"k", "other"}, {{"a", "1"}, {"A", "2"}, {"b", "3"}, {"a", "4"}});
    ChooseOnly({0});
    {
        // Sets a sort key beforehand so that its reset to -1 can be seen below.
        SortingState s_ = t.Sorting();
        s_.columns[0] = 1;
        t.SetSorting(s_);
    }
    EXPECT_EQ(SelectDuplicates(t, false), 2);
    // Without case "a", "A" and "a" form one group and keep their original order; rows 1 and 2
    // follow its first record and are selected.
    EXPECT_EQ(ColumnTexts(t, 0), (std::vector<std::string>{"a", "A", "a", "b"}));
    EXPECT_EQ(t.SelectedIndices(), (std::vector<int>{1, 2}));
    EXPECT_EQ(t.FocusedIndex(), 1);
    EXPECT_EQ(t.SortColumns()[0], -1);  // the full sort resets the sort state
    EXPECT_TRUE(msgs.shown.empty());

    // With case "A" stands alone, and the two "a" leave one duplicate.
    EXPECT_EQ(SelectDuplicates(t, true), 1);
    EXPECT_EQ(SelectedTexts(0), (std::vector<std::string>{"a"}));
}

TEST_F(SelectionToolsTest, DuplicatesOnTwoColumnsAndNoneFound) {
    FillTable(t, {"x", "y", "z"}, {{"1", "a", "p"}, {"1", "b", "q"}, {"1", "a", "r"}, {"2", "a", "s"}});
    t.SetColumnOrder({2, 0, 1});
    ChooseOnly({1, 2});  // display positions 1 and 2: columns x and y
    // Sorted by x and y the rows are p (1,a), r (1,a), q (1,b) and s (2,a). Only r repeats the row
    // before it.
    EXPECT_EQ(SelectDuplicates(t, false), 1);
    EXPECT_EQ(SelectedTexts(2), (std::vector<std::string>{"r"}));

    ChooseOnly({0});  // column z: all different
    t.SetFocus(2);    // q, after the first sort
    EXPECT_EQ(t.RecordAt(2).Field(2), "q");
    EXPECT_EQ(SelectDuplicates(t, false), 0);
    EXPECT_EQ(msgs.LastText(), "No records found.");
    EXPECT_EQ(msgs.shown.back().caption, "Duplicated Records");
    // The table stays sorted even when no duplicate is found.
    EXPECT_EQ(ColumnTexts(t, 2), (std::vector<std::string>{"p", "q", "r", "s"}));
    EXPECT_EQ(t.FocusedIndex(), 1);  // the focus travelled with q
}

TEST_F(SelectionToolsTest, WithoutChosenColumnsEveryRecordAfterTheFirstIsADuplicate) {
    FillTable(t, {"x"}, {{"1"}, {"2"}, {"3"}});
    ChooseOnly({});
    // With no column to compare, nothing tells two records apart.
    EXPECT_EQ(SelectSortedDuplicates(t, false), 2);
    EXPECT_EQ(t.SelectedIndices(), (std::vector<int>{1, 2}));
}

TEST_F(SelectionToolsTest, DuplicatesDialogStoresBeforeAsking) {
    FillTable(t, {"x", "y"}, {{"1", "2"}});
    bool dupCase = false;
    msgs.Queue(MsgAnswer::No);
    // Answering No keeps the dialog open, but the case choice and the column flags are already
    // stored.
    EXPECT_EQ(AcceptDuplicatesDialog(t, {false, true}, true, dupCase), DuplicatesDialogResult::StayOpen);
    EXPECT_TRUE(dupCase);
    EXPECT_FALSE(t.ExportColumnFlags()[0]);
    EXPECT_TRUE(t.ExportColumnFlags()[1]);
    EXPECT_EQ(msgs.LastText(), "Perform a Re-Sort?");
    msgs.Queue(MsgAnswer::Yes);
    EXPECT_EQ(AcceptDuplicatesDialog(t, {true, true}, false, dupCase), DuplicatesDialogResult::Ok);
    EXPECT_EQ(AcceptDuplicatesDialog(t, {false, false}, false, dupCase), DuplicatesDialogResult::Cancel);
    // The call without a chosen column returned Cancel without a question, so only the two earlier
    // ones were shown.
    EXPECT_EQ(msgs.shown.size(), 2u);
}

TEST_F(SelectionToolsTest, GotoNextSelectedInvertAndSelectAll) {
    FillTable(t, {"v"}, {{"0"}, {"1"}, {"2"}, {"3"}, {"4"}});
    for (const char* bad : {"0", "6", "abc", "-1", "2x", ""}) {
        EXPECT_EQ(GotoRecord(t, ParseRecordNumber(bad)), -1) << bad;
    }
    EXPECT_EQ(t.FocusedIndex(), -1);
    EXPECT_EQ(ParseRecordNumber(" 3 "), 3);
    // The number does not fit a 32-bit int. The result 0 names no record, because record numbers
    // start at 1.
    EXPECT_EQ(ParseRecordNumber("99999999999"), 0);
    // The return value is not the row: it is 0 here while record 3, index 2, becomes the selected
    // one.
    EXPECT_EQ(GotoRecord(t, 3), 0);
    EXPECT_EQ(t.SelectedIndices(), (std::vector<int>{2}));

    t.SetSelected(0, true);
    t.SetSelected(4, true);
    t.SetFocus(4);  // the last selected one: F9 wraps to the top
    EXPECT_EQ(NextSelectedRecord(t), 0);
    EXPECT_EQ(NextSelectedRecord(t), 2);
    // Stepping moves the focus only; rows 0, 2 and 4 all stay selected.
    EXPECT_EQ(t.SelectedCount(), 3);

    std::vector<int> reported;
    InvertSelection(t, [&](int n) { reported.push_back(n); });
    EXPECT_EQ(t.SelectedIndices(), (std::vector<int>{1, 3}));
    // The focus moves from row 2, no longer selected, to the first row that now is.
    EXPECT_EQ(t.FocusedIndex(), 1);
    EXPECT_EQ(reported, (std::vector<int>{1}));

    SelectAllRecords(t);
    EXPECT_EQ(t.SelectedCount(), 5);
    EXPECT_EQ(t.FocusedIndex(), 1);
    InvertSelection(t);
    EXPECT_EQ(t.SelectedCount(), 0);
    EXPECT_EQ(NextSelectedRecord(t), -1);
}

}  // namespace
