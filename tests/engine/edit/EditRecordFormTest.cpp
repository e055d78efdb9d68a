/*
 * Drives the record form against a real three-record table. A form is opened on a record index, or
 * on -1 for a record that does not exist yet; its values are changed as typing would change them,
 * and Ok, Apply, Next or Previous carries them into the table. The tests then read back the table,
 * its selection and its modified flag. Forms in one test share the same table, so a later form
 * sees what an earlier one wrote.
 */
#include <gtest/gtest.h>

#include "EditTestTable.h"
#include "TestSupport.h"
#include "engine/edit/EditRecordForm.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

class Form : public ::testing::Test {
protected:
    void SetUp() override {
        t.SetMessages(&msgs);
        // FillTable ends by marking the table saved, so a Modified that turns true comes from the
        // form. The blanks behind City are cut in Labels but counted by LabelWidthReduction.
        FillTable(t, {"Name", "City   ", "Zip"},
                  {{"Ann", "Rome", "001"}, {"Bo", "Oslo", "002"}, {"Cy", "Bern", "003"}});
    }
    Table t;
    ScriptedMessages msgs;
};

TEST_F(Form, TitlesAndTrimmedLabels) {
    EditRecordForm existing(t, 1);
    EXPECT_EQ(existing.Title(), "Edit Record n. 2/3");
    EXPECT_EQ(existing.values, (std::vector<std::string>{"Bo", "Oslo", "002"}));
    EXPECT_EQ(existing.Labels(), (std::vector<std::string>{"Name", "City", "Zip"}));
    EXPECT_EQ(t.ColumnName(1), "City   ");            // the column keeps its name
    EXPECT_EQ(existing.FieldAfterArrow(0, true), 0);  // Up in the first field stays
    EXPECT_EQ(existing.FieldAfterArrow(1, true), 0);
    EXPECT_EQ(existing.FieldAfterArrow(1, false), 2);
    EXPECT_EQ(existing.FieldAfterArrow(2, false), 2);
    EditRecordForm fresh(t, -1);
    // A record not yet added is numbered one past the count: 3 records give 4, without a total.
    EXPECT_EQ(fresh.Title(), "Edit New Record n. 4");
    EXPECT_EQ(fresh.values, (std::vector<std::string>{"", "", ""}));
    EXPECT_FALSE(fresh.SortedEnabled());
    EXPECT_FALSE(fresh.sortedChecked);
    // One used sort slot is enough to enable the box and check it; -1 marks a slot not in use.
    t.SetSorting({{0, -1, -1}, t.SortKinds(), t.SortDescending()});
    EditRecordForm sorted(t, 0);
    EXPECT_TRUE(sorted.SortedEnabled());
    EXPECT_TRUE(sorted.sortedChecked);
}

TEST_F(Form, NewRecordOkAddsOnlyWhenSomethingWasTyped) {
    {
        EditRecordForm f(t, -1);
        // The result is 0 here too, so it does not tell whether a record was added.
        EXPECT_EQ(f.Ok(), 0);
        EXPECT_EQ(t.RecordCount(), 3);
        EXPECT_FALSE(t.Modified());
    }
    EditRecordForm f(t, -1);
    f.values[1] = "Lima";
    EXPECT_EQ(f.Ok(), 0);
    ASSERT_EQ(t.RecordCount(), 4);
    EXPECT_EQ(Fields(t.RecordAt(3)), (std::vector<std::string>{"", "Lima", ""}));
    EXPECT_EQ(t.SelectedIndices(), std::vector<int>{3});
    EXPECT_TRUE(t.Modified());
}

TEST_F(Form, ApplyTwiceOnANewRecordAddsOneAndThenUpdatesIt) {
    EditRecordForm f(t, -1);
    f.values = {"Di", "Kiev", "004"};
    EXPECT_EQ(f.Apply(), 0);
    // The first Apply ties the form to the appended record, index 3, which is why the second one
    // updates it instead of appending again.
    EXPECT_EQ(f.RecordIndex(), 3);
    EXPECT_EQ(f.Title(), "Edit Record n. 4/4");
    f.values[2] = "005";
    EXPECT_EQ(f.Apply(), 0);
    ASSERT_EQ(t.RecordCount(), 4);
    EXPECT_EQ(Fields(t.RecordAt(3)), (std::vector<std::string>{"Di", "Kiev", "005"}));
    EXPECT_FALSE(f.IsModified());
}

TEST_F(Form, NextAndPreviousStopAtTheEndsButWritePendingChanges) {
    EditRecordForm f(t, 2);
    f.values[0] = "Cyd";
    f.Next();
    EXPECT_EQ(f.RecordIndex(), 2);
    EXPECT_EQ(f.Title(), "Edit Record n. 3/3");
    EXPECT_EQ(t.RecordAt(2).Field(0), "Cyd");
    f.Previous();
    EXPECT_EQ(f.RecordIndex(), 1);
    EXPECT_EQ(f.values[0], "Bo");
    EXPECT_EQ(f.Title(), "Edit Record n. 2/3");
    EXPECT_EQ(t.SelectedIndices(), std::vector<int>{1});
    // Reaches record 0, so the change below is made there and the last Previous, which cannot go
    // further, still has to store it.
    f.Previous();
    f.values[2] = "100";
    f.Previous();
    EXPECT_EQ(f.RecordIndex(), 0);
    EXPECT_EQ(t.RecordAt(0).Field(2), "100");
}

TEST_F(Form, NextOnANewRecord) {
    {
        EditRecordForm f(t, -1);  // unchanged: go to the first record
        f.Next();
        EXPECT_EQ(f.RecordIndex(), 0);
        EXPECT_EQ(f.values[0], "Ann");
    }
    EditRecordForm f(t, -1);  // with changes: appended, and Next stops there
    f.values[0] = "Ed";
    f.Next();
    EXPECT_EQ(t.RecordCount(), 4);
    EXPECT_EQ(f.RecordIndex(), 3);
    // The record is already stored at index 3, yet the title keeps its wording for a new record;
    // after Apply it would read "Edit Record n. 4/4".
    EXPECT_EQ(f.Title(), "Edit New Record n. 4");

    Table empty;
    FillTable(empty, {"a"}, {});
    EditRecordForm e(empty, -1);
    e.Next();
    EXPECT_EQ(e.RecordIndex(), -1);
}

TEST_F(Form, SortedReSortsAfterTheWriteOnlyWhenChecked) {
    t.SetSorting({{1, -1, -1}, t.SortKinds(), t.SortDescending()});  // by City: Bern, Oslo, Rome
    // SetSorting only keeps the sort state and moves no record: row 0 is still Ann's, as the
    // unsorted Athens, Oslo, Bern below shows.
    t.SetSorting({t.SortColumns(), {1, 1, 1}, t.SortDescending()});
    {
        EditRecordForm f(t, 0);
        f.sortedChecked = false;
        f.values[1] = "Athens";
        f.Ok();
        EXPECT_EQ(ColumnValues(t, 1), (std::vector<std::string>{"Athens", "Oslo", "Bern"}));
    }
    EditRecordForm f(t, 2);
    f.values[1] = "Zurich";
    f.Apply();
    EXPECT_EQ(ColumnValues(t, 1), (std::vector<std::string>{"Athens", "Oslo", "Zurich"}));
    EditRecordForm g(t, 1);
    // Row 1 holds Oslo. Turned into Aalen, it can reach row 0 only through the re-sort.
    g.values[1] = "Aalen";
    g.Ok();
    EXPECT_EQ(ColumnValues(t, 1), (std::vector<std::string>{"Aalen", "Athens", "Zurich"}));
    EXPECT_EQ(t.SortColumns()[0], 1);
}

TEST_F(Form, ReorderedColumnsListInDisplayOrderAndWriteToTheirOwnColumn) {
    t.MoveColumn(2, 0);  // Zip, Name, City
    EditRecordForm f(t, 0);
    EXPECT_EQ(f.values, (std::vector<std::string>{"001", "Ann", "Rome"}));
    EXPECT_EQ(f.Labels()[0], "Zip");
    f.values = {"009", "Anna", "Roma"};
    f.Ok();
    // Records keep the original column order, so the form's first value, 009, lands in the third
    // field.
    EXPECT_EQ(Fields(t.RecordAt(0)), (std::vector<std::string>{"Anna", "Roma", "009"}));
}

TEST_F(Form, LabelColumnShrinksToTheWidestName) {
    TextMeasure m = [](std::string_view s) { return static_cast<int>(s.size()) * 10; };
    // Seven characters of 10 pixels make 70, and 5 more are left, so a column of 200 can give up
    // 125. With 60 the name does not fit at all, and the result is 0 rather than a negative
    // number.
    EXPECT_EQ(LabelWidthReduction(t, 200, m), 200 - 70 - 5);  // "City   " counts its blanks
    EXPECT_EQ(LabelWidthReduction(t, 60, m), 0);
}

}  // namespace
