/*
 * Runs one table through load, column and record edits, save and a second load, then compares
 * every field. The edits depend on each other's order, since each uses the indices the one before
 * has left.
 */
#include <gtest/gtest.h>

#include "EditTestTable.h"
#include "TestSupport.h"
#include "engine/edit/ClipboardPaste.h"
#include "engine/edit/ColumnNameDialog.h"
#include "engine/edit/RecordOperations.h"
#include "engine/table/LoadFile.h"
#include "engine/table/SaveFile.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// Edits on a loaded file (whose records borrow the file's bytes) come back from
// the saved file as they were made.
TEST(EditRoundTrip, LoadedTableEditedSavedAndReadBack) {
    TempDir dir;
    auto path = (dir / "people.csv").string();
    WriteBytes(path, "First;Last;City\nAnn;Lee;Rome\n;Kim;Oslo\nBo;;Bern\n");
    FormatChars chars;
    Table t;
    ScriptedMessages msgs;
    t.SetMessages(&msgs);
    ASSERT_EQ(LoadFile(t, path, chars), 3);

    // Joins First and Last with a blank, which stays even when one side is empty: " Kim" and "Bo
    // ".
    ASSERT_TRUE(AcceptColumnNameDialog(t, ColumnOp::Join, 0, "Name"));
    ASSERT_TRUE(AcceptColumnNameDialog(t, ColumnOp::Duplicate, 1, "Town"));
    PasteText(t, PasteKind::Text, chars, "Cy Ode;Lima\r\n");
    t.DeselectAll();
    // The pasted record was appended at index 3; moving it up puts Cy Ode before Bo.
    t.SelectAndShow(3, 0);
    ASSERT_EQ(MoveRecordUp(t), 0);
    AddEmptyRecords(t, 2);
    // Writes over the same path the records were loaded from.
    ASSERT_EQ(SaveFile(t, path, chars, 0), 0);

    Table back;
    back.SetMessages(&msgs);
    // The result is not the record count: six records come back and it is still 3.
    ASSERT_EQ(LoadFile(back, path, chars), 3);
    EXPECT_EQ(back.ColumnName(0), "Name");
    EXPECT_EQ(back.ColumnName(2), "Town");
    ASSERT_EQ(back.RecordCount(), 6);
    std::vector<std::vector<std::string>> expected = {{"Ann Lee", "Rome", "Rome"},
                                                      {" Kim", "Oslo", "Oslo"},
                                                      {"Cy Ode", "Lima", ""},
                                                      {"Bo ", "Bern", "Bern"},
                                                      {"", "", ""},
                                                      {"", "", ""}};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Fields(back.RecordAt(i)), expected[static_cast<size_t>(i)]) << i;
}

}  // namespace
