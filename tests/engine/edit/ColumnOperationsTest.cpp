/*
 * Checks the operations on whole columns: rename, add, remove, duplicate and join, then the header
 * editor built on them and the rules for column widths. The dialog tests first ask for the
 * proposed title and text, then accept a name, which carries out the change on the table. Two
 * orders run through all of this: the index of a column, which fields and sort keys use, and its
 * place on screen, which decides the neighbour in a join. Records hidden by a filter must change
 * along with the visible ones, or their fields would no longer match the columns.
 */
#include <gtest/gtest.h>

#include "EditTestTable.h"
#include "TestSupport.h"
#include "engine/edit/ColumnNameDialog.h"
#include "engine/edit/ColumnOperations.h"
#include "engine/edit/ColumnWidths.h"
#include "engine/edit/HeaderEditor.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// The table starts with an active sort on City and then First, a hidden record and empty fields in
// two rows, so that an operation which forgets one of these is noticed.
class Columns : public ::testing::Test {
protected:
    void SetUp() override {
        FillTable(t, {"First", "Last", "City"},
                  {{"Ann", "Lee", "Rome"}, {"", "Lee", "Oslo"}, {"Bo", "", "Bern"}});
        // One record held aside by the header filter.
        AddHidden(t, {"Hid", "Den", "Lima"});
        t.SetSorting({{2, 0, -1}, t.SortKinds(), t.SortDescending()});
        t.SetSorting({t.SortColumns(), {3, 1, 1}, t.SortDescending()});
        // Clears the modified mark left by the setup, so that a later mark comes from the
        // operation under test.
        t.MarkSaved();
    }
    // The rule that every column change must keep: each record, visible or hidden, has exactly one
    // field per column.
    void ExpectAllRecordsHaveColumnCount() {
        for (const Record& r : t.Records()) EXPECT_EQ(r.size(), static_cast<size_t>(t.ColumnCount()));
        for (const Record& r : t.HiddenRecords()) EXPECT_EQ(r.size(), static_cast<size_t>(t.ColumnCount()));
    }
    void ExpectSortEndedAndModified() {
        // -1 in all three places means that no sort is active.
        EXPECT_EQ(t.SortColumns(), (std::array<int, 3>{-1, -1, -1}));
        EXPECT_TRUE(t.Modified());
    }
    Table t;
};

TEST_F(Columns, DialogTitlesAndProposedNames) {
    t.MoveColumn(2, 0);  // display order City, First, Last
    struct Case {
        ColumnOp op;
        int column;
        const char* title;
        const char* text;
    } cases[] = {
        {ColumnOp::Rename, 0, "Rename Column", "First"},
        {ColumnOp::Add, -1, "Add Column", ""},
        {ColumnOp::Remove, 1, "Remove Column", "Last"},
        {ColumnOp::Duplicate, 2, "Duplicate Column", "City"},
        // The second column of a join is the next one on screen, not the next index.
        {ColumnOp::Join, 2, "Join Columns", "City First"},
        {ColumnOp::Join, 0, "Join Columns", "First Last"},
    };
    for (const Case& c : cases) {
        // Removing shows the name without letting it be edited and makes Cancel the default, so
        // that pressing Enter by habit deletes nothing.
        ColumnNameDialogSetup s = SetupColumnNameDialog(t, c.op, c.column);
        EXPECT_EQ(s.title, c.title);
        EXPECT_EQ(s.text, c.text);
        EXPECT_EQ(s.readOnly, c.op == ColumnOp::Remove);
        EXPECT_EQ(s.cancelIsDefault, c.op == ColumnOp::Remove);
    }
    // City has index 2 and its right neighbour on screen is First, index 0. Adding one to the
    // index would point past the last column.
    EXPECT_EQ(SetupColumnNameDialog(t, ColumnOp::Join, 2).secondColumn, 0);
    EXPECT_FALSE(CanJoinColumns(t, 1));  // Last is shown last
}

TEST_F(Columns, AddGivesAnEmptyLastColumnEverywhereAndEndsTheSort) {
    // -1 stands for no column, as adding does not start from an existing one.
    EXPECT_TRUE(AcceptColumnNameDialog(t, ColumnOp::Add, -1, "Total"));
    ASSERT_EQ(t.ColumnCount(), 4);
    EXPECT_EQ(t.ColumnName(3), "Total");
    EXPECT_EQ(t.DisplayToColumnIndex(3), 3);
    EXPECT_EQ(t.ColumnAt(3).width, t.DefaultColumnWidth("Total"));
    EXPECT_EQ(ColumnValues(t, 3), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(t.HiddenRecords()[0].Field(3), "");
    ExpectAllRecordsHaveColumnCount();
    ExpectSortEndedAndModified();
}

TEST_F(Columns, DuplicateCopiesValuesIntoANewLastColumnHiddenRecordsToo) {
    // First now stands last on screen but keeps index 0, so the copy must take its values by index
    // and not by place.
    t.MoveColumn(0, 2);
    EXPECT_TRUE(AcceptColumnNameDialog(t, ColumnOp::Duplicate, 0, "Copy"));
    ASSERT_EQ(t.ColumnCount(), 4);
    EXPECT_EQ(t.ColumnName(3), "Copy");
    EXPECT_EQ(ColumnValues(t, 3), (std::vector<std::string>{"Ann", "", "Bo"}));
    EXPECT_EQ(t.HiddenRecords()[0].Field(3), "Hid");
    ExpectAllRecordsHaveColumnCount();
    ExpectSortEndedAndModified();
}

TEST_F(Columns, JoinAlwaysInsertsOneBlankAndRemovesTheSecond) {
    ColumnNameDialogSetup s = SetupColumnNameDialog(t, ColumnOp::Join, 0);
    EXPECT_TRUE(AcceptColumnNameDialog(t, ColumnOp::Join, 0, s.text));
    ASSERT_EQ(t.ColumnCount(), 2);
    EXPECT_EQ(t.ColumnName(0), "First Last");
    EXPECT_EQ(t.ColumnName(1), "City");
    // The blank is inserted even when one side is empty: "" and "Lee" give " Lee", "Bo" and ""
    // give "Bo ". Nothing is trimmed.
    EXPECT_EQ(ColumnValues(t, 0), (std::vector<std::string>{"Ann Lee", " Lee", "Bo "}));
    EXPECT_EQ(ColumnValues(t, 1), (std::vector<std::string>{"Rome", "Oslo", "Bern"}));
    EXPECT_EQ(Fields(t.HiddenRecords()[0]), (std::vector<std::string>{"Hid Den", "Lima"}));
    ExpectAllRecordsHaveColumnCount();
    ExpectSortEndedAndModified();
}

TEST_F(Columns, JoinWithTheSecondColumnAtALowerIndex) {
    t.MoveColumn(0, 2);  // Last, City, First
    // Column 2 is City and First, index 0, stands to its right. City's values therefore come first
    // in the result, as in "Rome Ann", although First has the lower index.
    EXPECT_TRUE(AcceptColumnNameDialog(t, ColumnOp::Join, 2, "City First"));
    ASSERT_EQ(t.ColumnCount(), 2);
    // City's index moved down with the removal of First; Last kept index 0.
    EXPECT_EQ(t.ColumnAt(1).name, "City First");
    EXPECT_EQ(ColumnValues(t, 1), (std::vector<std::string>{"Rome Ann", "Oslo ", "Bern Bo"}));
    EXPECT_EQ(t.ColumnName(0), "Last");
    EXPECT_EQ(t.ColumnName(1), "City First");
}

TEST_F(Columns, RemoveDropsTheFieldEverywhereButNeverTheLastColumn) {
    EXPECT_TRUE(AcceptColumnNameDialog(t, ColumnOp::Remove, 1, "Last"));
    EXPECT_EQ(t.ColumnCount(), 2);
    EXPECT_EQ(Fields(t.RecordAt(0)), (std::vector<std::string>{"Ann", "Rome"}));
    EXPECT_EQ(Fields(t.HiddenRecords()[0]), (std::vector<std::string>{"Hid", "Lima"}));
    ExpectSortEndedAndModified();
    // Leaves a single column, which neither the check nor the operation itself will remove.
    EXPECT_TRUE(AcceptColumnNameDialog(t, ColumnOp::Remove, 0, "x"));
    EXPECT_FALSE(CanRemoveColumn(t, 0));
    EXPECT_FALSE(AcceptColumnNameDialog(t, ColumnOp::Remove, 0, "x"));
    EXPECT_EQ(t.ColumnCount(), 1);
    ExpectAllRecordsHaveColumnCount();
}

TEST_F(Columns, EmptyNameCancelsAndLongNamesAreCutTo255) {
    EXPECT_FALSE(AcceptColumnNameDialog(t, ColumnOp::Rename, 0, ""));
    EXPECT_FALSE(t.Modified());
    // The sort is still on City: a cancelled dialog must not end it, whereas the accepted rename
    // below does.
    EXPECT_EQ(t.SortColumns()[0], 2);
    EXPECT_EQ(t.ColumnName(0), "First");
    std::string longName(300, 'n');
    EXPECT_TRUE(AcceptColumnNameDialog(t, ColumnOp::Rename, 0, longName));
    EXPECT_EQ(t.ColumnAt(0).name.size(), 255u);
    EXPECT_EQ(t.ColumnName(0).size(), 254u);   // read back through the header
    EXPECT_EQ(t.RecordAt(0).Field(0), "Ann");  // records untouched
    ExpectSortEndedAndModified();
}

TEST_F(Columns, AddAndDuplicateStopAtTheColumnLimit) {
    Table wide;
    // Fills the table up to the limit, so that a single further column is already too many.
    std::vector<std::string> names(MAX_COLUMNS, "c");
    FillTable(wide, names, {{"x"}});
    EXPECT_FALSE(CanAddColumn(wide));
    EXPECT_FALSE(AcceptColumnNameDialog(wide, ColumnOp::Add, -1, "more"));
    EXPECT_FALSE(AcceptColumnNameDialog(wide, ColumnOp::Duplicate, 0, "more"));
    EXPECT_EQ(wide.ColumnCount(), MAX_COLUMNS);
    // A refused operation must not mark the table as modified.
    EXPECT_FALSE(wide.Modified());
}

TEST(HeaderButtonsRule, DependsOnCountAndSelection) {
    // c is the column count and s the selected place, counted from 0. With 3 columns, place 0
    // cannot move up, and place 2 can neither move down nor join, as nothing follows it. A single
    // column cannot be removed, and 250 columns allow no more.
    struct Case {
        int c, s;
        bool remove, join, up, down, add;
    } cases[] = {
        {1, 0, false, false, false, false, true}, {3, 0, true, true, false, true, true},
        {3, 1, true, true, true, true, true},     {3, 2, true, false, true, false, true},
        {250, 5, true, true, true, true, false},
    };
    for (const Case& c : cases) {
        HeaderButtons b = HeaderButtonStates(c.c, c.s);
        EXPECT_EQ(b.remove, c.remove) << c.c << "," << c.s;
        EXPECT_EQ(b.join, c.join) << c.c << "," << c.s;
        EXPECT_EQ(b.moveUp, c.up) << c.c << "," << c.s;
        EXPECT_EQ(b.moveDown, c.down) << c.c << "," << c.s;
        EXPECT_EQ(b.add, c.add) << c.c << "," << c.s;
        // Duplicating also adds a column, so it has the same limit as adding.
        EXPECT_EQ(b.duplicate, c.add);
        EXPECT_TRUE(b.rename && b.close);
    }
    // The title drops both the folder and the extension of the file.
    EXPECT_EQ(HeaderDialogTitle("data.csv"), "Header Edit - [data]");
    EXPECT_EQ(HeaderDialogTitle("/home/u/my data.csv"), "Header Edit - [my data]");
}

TEST_F(Columns, HeaderEditorMovesOnlyTheDisplayOrderAndKeepsTheSort) {
    HeaderEditor h(t);
    EXPECT_EQ(h.Items(), (std::vector<std::string>{"First", "Last", "City"}));
    EXPECT_EQ(h.Selected(), 0);
    EXPECT_FALSE(h.Buttons().moveUp);
    // At the top there is nowhere to go: the call answers false and, as the next check shows,
    // leaves the table unmarked.
    EXPECT_FALSE(h.MoveUp());
    EXPECT_FALSE(t.Modified());  // opening marks nothing
    EXPECT_TRUE(h.MoveDown());
    EXPECT_EQ(h.Items(), (std::vector<std::string>{"Last", "First", "City"}));
    EXPECT_EQ(h.Selected(), 1);
    EXPECT_TRUE(t.Modified());
    // The sort key is a column index, which a move on screen does not change, so the sort can stay
    // as it is.
    EXPECT_EQ(t.SortColumns()[0], 2);
    EXPECT_EQ(Fields(t.RecordAt(0)), (std::vector<std::string>{"Ann", "Lee", "Rome"}));
    h.Select(2);
    EXPECT_FALSE(h.Buttons().moveDown);
    EXPECT_FALSE(h.MoveDown());
}

TEST_F(Columns, HeaderEditorSelectionAfterEachOperation) {
    HeaderEditor h(t);
    h.Select(1);
    EXPECT_TRUE(AcceptColumnNameDialog(t, ColumnOp::Add, -1, "New"));
    // The dialog changes the table behind the editor's back, so the editor has to be told
    // afterwards, with the operation and whether it was accepted, to refresh its list and
    // selection.
    h.AfterColumnDialog(ColumnOp::Add, true);
    EXPECT_EQ(h.Selected(), 3);
    EXPECT_EQ(h.Items().back(), "New");

    h.Select(3);  // removing the last selects the new last
    ASSERT_TRUE(h.RemoveAtOnce());
    EXPECT_EQ(h.Selected(), 2);
    EXPECT_EQ(t.ColumnCount(), 3);

    h.Select(0);
    // Turns the selected place in the list into a column index, which is what the dialog functions
    // expect.
    int column = h.SelectedColumn();
    EXPECT_TRUE(AcceptColumnNameDialog(t, ColumnOp::Join, column, "Name"));
    h.AfterColumnDialog(ColumnOp::Join, true);
    EXPECT_EQ(h.Selected(), 0);
    EXPECT_EQ(h.Items(), (std::vector<std::string>{"Name", "City"}));

    h.AfterColumnDialog(ColumnOp::Remove, false);  // cancelled: nothing moves
    EXPECT_EQ(h.Selected(), 0);
}

TEST_F(Columns, WidthRules) {
    // Ten units per character make the expected widths easy to work out without a real font.
    TextMeasure measure = [](std::string_view s) { return static_cast<int>(s.size()) * 10; };
    // Leaves City as the only sort key; the setup also sorts by First, which would widen that
    // column too.
    t.SetSorting({{2, -1, -1}, t.SortKinds(), t.SortDescending()});
    t.SetField(0, 0, std::string(300, 'w'));  // only 254 characters are shown
    LeftAlign(t, measure);
    // "First" has 5 characters, so 50, plus 20 of padding. The 300 characters of data in this
    // column play no part here.
    EXPECT_EQ(t.ColumnAt(0).width, 50 + 20);
    EXPECT_EQ(t.ColumnAt(2).width, 40 + 20 + 30);  // a sort key
    ExactSize(t, measure);
    // The wide value counts with its 254 visible characters, 2540, and not with its full 300.
    EXPECT_EQ(t.ColumnAt(0).width, 2540 + kDataPadding);
    EXPECT_EQ(t.ColumnAt(1).width, 40 + 20);  // data narrower than the name
    EXPECT_EQ(t.ColumnAt(2).width, 40 + 20 + 30);
    FitColumnToData(t, 2, measure);
    // Fitting to the data leaves out the name and the extra 30 for the sort key, so this width can
    // be smaller than the header needs.
    EXPECT_EQ(t.ColumnAt(2).width, 40 + kDataPadding);
    FitColumnToName(t, 1, measure);
    EXPECT_EQ(t.ColumnAt(1).width, 60);

    Table four;
    FillTable(four, {"a", "b", "c", "d"}, {});
    Justify(four, 1000);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(four.ColumnAt(c).width, 250);
    Justify(t, 1000);
    // 1000 / 3 is cut to 333, a whole number.
    EXPECT_EQ(t.ColumnAt(0).width, 333);
}

}  // namespace
