/*
 * Runs the commands that append, duplicate, delete, clear, move and unify records on a table of
 * ten, and checks the records together with selection, focus, sort state and modified flag. The
 * commands take their target from the table: the selection, the focused record or the last clicked
 * cell, which a test must set first. Those that ask a question get their answer from the scripted
 * messages, queued before the call. A result of 0 means done, 1 that nothing was changed.
 */
#include <gtest/gtest.h>

#include "EditTestTable.h"
#include "TestSupport.h"
#include "engine/base/Strings.h"
#include "engine/edit/RecordOperations.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

class RecordOps : public ::testing::Test {
protected:
    void SetUp() override {
        t.SetMessages(&msgs);
        std::vector<std::vector<std::string>> rows;
        // Each text carries its record's first index, so after a move or a delete it tells which
        // record stands where.
        for (int i = 0; i < 10; ++i) rows.push_back({"a" + std::to_string(i), "b" + std::to_string(i), "c"});
        FillTable(t, {"A", "B", "C"}, rows);
    }
    Table t;
    ScriptedMessages msgs;
};

TEST(RecordOpsParse, AppendCountReadsLikeASignedInteger) {
    struct Case {
        const char* text;
        int n;
    } cases[] = {{"5", 5}, {"0", 0},     {"-3", -3}, {"abc", 0},
                 {"", 0},  {" 12x", 12}, {"+7", 7},  {"99999999999999", 2147483647}};
    // Reading stops at the first character that does not fit, so " 12x" gives 12 and "abc" 0. A
    // number too large ends at the highest int instead of wrapping.
    for (const Case& c : cases) EXPECT_EQ(ParseRecordCount(c.text), c.n) << c.text;
}

TEST_F(RecordOps, AppendAddsOnlyForPositiveCountsAndSelectsTheFirstNew) {
    for (const char* text : {"0", "-2", "letters"}) {
        EXPECT_EQ(AppendRecordsFromPrompt(t, true, text), 1);
        EXPECT_EQ(t.RecordCount(), 10);
    }
    EXPECT_EQ(AppendRecordsFromPrompt(t, false, "5"), 1);  // Cancel
    EXPECT_FALSE(t.Modified());
    // Selected in advance to show that the append replaces the selection instead of adding to it.
    t.SetSelected(2, true);
    EXPECT_EQ(AppendRecordsFromPrompt(t, true, "5"), 0);
    ASSERT_EQ(t.RecordCount(), 15);
    for (int i = 10; i < 15; ++i) EXPECT_EQ(Fields(t.RecordAt(i)), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(t.SelectedIndices(), std::vector<int>{10});
    EXPECT_EQ(t.FocusedIndex(), 10);
    EXPECT_TRUE(t.Modified());
    NumberPrompt p = AppendRecordsPrompt();
    EXPECT_EQ(p.caption, "Append Records");
    EXPECT_EQ(p.label, "Records:");
    EXPECT_EQ(p.initialText, "1");
}

TEST_F(RecordOps, AddRecordAndALargeAppendAcrossBatches) {
    EXPECT_EQ(AddEmptyRecords(t, 1), 0);
    ASSERT_EQ(t.RecordCount(), 11);
    EXPECT_EQ(Fields(t.RecordAt(10)), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(t.SelectedIndices(), std::vector<int>{10});
    // Eleven records exist by now, so the first new one is index 11, and that one is selected
    // rather than the last.
    EXPECT_EQ(AddEmptyRecords(t, 70000), 0);
    ASSERT_EQ(t.RecordCount(), 70011);
    EXPECT_EQ(t.RecordAt(70010).size(), 3u);
    EXPECT_EQ(t.RecordAt(9).Field(0), "a9");
    EXPECT_EQ(t.SelectedIndices(), std::vector<int>{11});
    EXPECT_EQ(t.FocusedIndex(), 11);
    EXPECT_TRUE(msgs.shown.empty());
}

TEST_F(RecordOps, DuplicateOfTheLastRecordBecomesTheNewLastSelected) {
    t.SetSorting({{1, -1, -1}, t.SortKinds(), t.SortDescending()});
    t.SelectAndShow(9, 0);
    EXPECT_EQ(DuplicateRecord(t), 0);
    ASSERT_EQ(t.RecordCount(), 11);
    EXPECT_EQ(Fields(t.RecordAt(10)), Fields(t.RecordAt(9)));
    EXPECT_EQ(t.SelectedIndices(), std::vector<int>{10});
    // A copy leaves the sort columns alone, whereas moving a record clears them.
    EXPECT_EQ(t.SortColumns()[0], 1);  // sort state kept
    // The copy owns its texts: changing it leaves the original alone.
    t.SetField(10, 0, "changed");
    EXPECT_EQ(t.RecordAt(9).Field(0), "a9");
}

TEST_F(RecordOps, DeleteAsksWithTheCountAndSelectsTheNewLast) {
    t.SetSelected(8, true);
    t.SetSelected(9, true);
    // The answer has to be queued first, because DeleteRecords asks during the call.
    msgs.Queue(MsgAnswer::Yes);
    EXPECT_EQ(DeleteRecords(t), 0);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].text, "Delete 2 Record(s) ?");
    EXPECT_EQ(msgs.shown[0].caption, "Delete");
    EXPECT_EQ(msgs.shown[0].defaultButton, MsgAnswer::No);
    EXPECT_EQ(msgs.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(t.RecordCount(), 8);
    // The first removed place was 8, but only indices 0 to 7 are left, so the selection falls back
    // to the last record.
    EXPECT_EQ(t.SelectedIndices(), std::vector<int>{7});
    EXPECT_EQ(t.FocusedIndex(), 7);
    EXPECT_EQ(t.RecordAt(7).Field(0), "a7");
    EXPECT_TRUE(t.Modified());
}

TEST_F(RecordOps, DeleteOfScatteredRecordsSelectsTheFirstRemovedPlace) {
    for (int i : {2, 5, 6}) t.SetSelected(i, true);
    msgs.Queue(MsgAnswer::Yes);
    DeleteRecords(t);
    EXPECT_EQ(ColumnValues(t, 0), (std::vector<std::string>{"a0", "a1", "a3", "a4", "a7", "a8", "a9"}));
    // Index 2 was the first one removed; a3 has moved up into it and is now selected.
    EXPECT_EQ(t.SelectedIndices(), std::vector<int>{2});
}

TEST_F(RecordOps, DeleteAllLeavesAnEmptyTableAndNoAnswerKeepsEverything) {
    t.SelectAll();
    msgs.Queue(MsgAnswer::No);
    EXPECT_EQ(DeleteRecords(t), 1);
    EXPECT_EQ(t.RecordCount(), 10);
    EXPECT_FALSE(t.Modified());
    msgs.Queue(MsgAnswer::Yes);
    EXPECT_EQ(DeleteRecords(t), 0);
    EXPECT_EQ(msgs.shown.back().text, "Delete 10 Record(s) ?");
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(t.SelectedCount(), 0);
    // With no record left there is nothing to focus, which -1 stands for.
    EXPECT_EQ(t.FocusedIndex(), -1);
}

TEST_F(RecordOps, ClearEmptiesSelectedRecordsInPlace) {
    t.SetSelected(1, true);
    t.SetSelected(3, true);
    ClearRecords(t);
    EXPECT_EQ(t.RecordCount(), 10);
    EXPECT_EQ(Fields(t.RecordAt(1)), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(Fields(t.RecordAt(3)), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(t.RecordAt(2).Field(0), "a2");
    EXPECT_EQ(t.SelectedIndices(), (std::vector<int>{1, 3}));
    EXPECT_TRUE(t.Modified());
}

TEST_F(RecordOps, MovesAtTheEndsDoNothingAndAMoveEndsTheSort) {
    t.SetSorting({{0, 2, -1}, t.SortKinds(), t.SortDescending()});
    // SetSorting takes columns, kinds and direction at once, so changing one means handing back
    // the table's current values for the others.
    t.SetSorting({t.SortColumns(), {3, 4, 1}, t.SortDescending()});
    t.SetSorting({t.SortColumns(), t.SortKinds(), true});
    // Starts from a clean flag, so that the two refused moves below can be seen to leave it alone.
    t.MarkSaved();
    t.SelectAndShow(0, 0);
    EXPECT_EQ(MoveRecordUp(t), 1);
    t.DeselectAll();
    t.SelectAndShow(9, 0);
    EXPECT_EQ(MoveRecordDown(t), 1);
    EXPECT_FALSE(t.Modified());
    EXPECT_EQ(t.SortColumns()[0], 0);

    t.SetSelected(2, true);  // another selected record loses its selection
    // The focused record 9 moves, not the selected record 2: a9 and a8 trade places, and
    // selection, focus and mark follow a9 to 8.
    EXPECT_EQ(MoveRecordUp(t), 0);
    EXPECT_EQ(t.RecordAt(8).Field(0), "a9");
    EXPECT_EQ(t.RecordAt(9).Field(0), "a8");
    EXPECT_EQ(t.SelectedIndices(), std::vector<int>{8});
    EXPECT_EQ(t.FocusedIndex(), 8);
    EXPECT_EQ(t.SelectionMark(), 8);
    // An order changed by hand is no longer the sorted one, so columns, kinds and direction all go
    // back to their defaults.
    EXPECT_EQ(t.SortColumns(), (std::array<int, 3>{-1, -1, -1}));
    EXPECT_EQ(t.SortKinds(), (std::array<int, 3>{1, 1, 1}));
    EXPECT_FALSE(t.SortDescending());
    EXPECT_TRUE(t.Modified());

    EXPECT_EQ(MoveRecordDown(t), 0);
    EXPECT_EQ(t.RecordAt(9).Field(0), "a9");
    EXPECT_EQ(t.FocusedIndex(), 9);

    // Without a focused record there is nothing to move, and the result is 1 as at the ends of the
    // table.
    t.SetFocus(-1);
    EXPECT_EQ(MoveRecordUp(t), 1);
}

TEST_F(RecordOps, UniformFieldsCopiesTheCurrentCellAndAnEmptyValueEmpties) {
    t.SetField(4, 1, "");
    // The last clicked cell gives both the column and the value to copy; the selection only says
    // which records receive it.
    t.SetLastClick(4, 1);
    for (int i : {1, 4, 7}) t.SetSelected(i, true);
    // An empty value still shows its quotes, so the question makes plain that the fields will be
    // emptied.
    EXPECT_EQ(UniformFieldsQuestion(t), "Confirm Uniform Column 'B' to:\n\n''");
    msgs.Queue(MsgAnswer::No);
    EXPECT_EQ(UniformFields(t), 1);
    EXPECT_EQ(t.RecordAt(1).Field(1), "b1");
    msgs.Queue(MsgAnswer::Yes);
    EXPECT_EQ(UniformFields(t), 0);
    EXPECT_EQ(msgs.shown.back().icon, MsgIcon::Question);
    EXPECT_EQ(ColumnValues(t, 1),
              (std::vector<std::string>{"b0", "", "b2", "b3", "", "b5", "b6", "", "b8", "b9"}));

    // Record 2 only supplies "b2"; the selected records 1, 4 and 7 are the ones written.
    t.SetLastClick(2, t.LastClickColumn());  // a value from an unselected record
    msgs.Queue(MsgAnswer::Yes);
    UniformFields(t);
    EXPECT_EQ(t.RecordAt(7).Field(1), "b2");
    EXPECT_EQ(t.RecordAt(4).Field(1), "b2");

    // A huge value is asked about by its beginning and copied whole.
    const std::string big(size_t{1} << 20, 'v');
    t.SetField(2, 1, big);
    // The question quotes only the first kShownTextBytes bytes of the value, while the copy
    // checked below has its full length.
    EXPECT_EQ(UniformFieldsQuestion(t),
              "Confirm Uniform Column 'B' to:\n\n'" + big.substr(0, kShownTextBytes) + "'");
    msgs.Queue(MsgAnswer::Yes);
    UniformFields(t);
    EXPECT_EQ(t.RecordAt(7).Field(1), big);
}

}  // namespace
