// When Save writes, turns into Save As or is refused; the questions of Save As.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/table/LoadFile.h"
#include "engine/table/SaveRules.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

void TwoRows(Table& t) {
    t.CreateColumns({"A", "B"});
    t.InsertRecord(0, std::vector<std::string_view>{"1", "2"});
    t.InsertRecord(1, std::vector<std::string_view>{"3", "4"});
}

TEST(SaveRules, PlainSaveWritesTurnsIntoSaveAsOrIsRefused) {
    TempDir dir;
    std::string path = (dir / "s.csv").string();
    Table t;
    ScriptedMessages m;
    t.SetMessages(&m);
    TwoRows(t);
    // An empty path leaves nothing to write to, so the result is 1, the code for turning into Save
    // As; 0 means written and -2 refused.
    EXPECT_EQ(PlainSave(t, "", FormatChars{}), 1);
    {
        // Sorting() is read into a local, changed and set back whole. Column indices count from 0,
        // so the key 1 is column B.
        SortingState s_ = t.Sorting();
        s_.columns[0] = 1;
        t.SetSorting(s_);
    }
    EXPECT_EQ(PlainSave(t, path, FormatChars{}), 1);  // Standard with a sort key 1
    // With variant 1 the same path and sort key may be written, because its header line holds the
    // key: in the bytes below only B carries the extra :1:1.
    t.SetSaveFormat(1);
    EXPECT_EQ(DecidePlainSave(t, path), PlainSaveStep::Write);
    AddHidden(t, {"5", "6"});
    EXPECT_EQ(PlainSave(t, path, FormatChars{}), -2);
    EXPECT_EQ(m.LastText(), "WARNING! Filter active. Close the filter!");
    // Neither the decision nor the refused save may have created the file.
    EXPECT_FALSE(std::filesystem::exists(path));
    t.DiscardHiddenRecords();
    // Sets the flag by hand, so that finding it cleared below proves the save did it.
    t.MarkModified();
    EXPECT_EQ(PlainSave(t, path, FormatChars{}), 0);
    EXPECT_EQ(ReadBytes(path), "A:27;B:27:1:1\r\n1;2\r\n3;4\r\n");
    EXPECT_FALSE(t.Modified());
}

TEST(SaveRules, SaveAsAsksAboutFilteredRecordsAndDiscardsThemAfterWriting) {
    TempDir dir;
    Table t;
    ScriptedMessages m;
    t.SetMessages(&m);
    TwoRows(t);
    EXPECT_TRUE(SaveAsMayStart(t));
    EXPECT_TRUE(m.shown.empty());
    AddHidden(t, {"5", "6"});
    t.SetFilterMode(1);
    EXPECT_FALSE(SaveAsMayStart(t));  // No by default
    EXPECT_EQ(m.LastText(), "WARNING! Filter active. Filtered data will be lost.\n\nSave anyway?");
    m.Queue(MsgAnswer::Yes);
    EXPECT_TRUE(SaveAsMayStart(t));
    // SaveAs does not repeat the question about filtered records; a caller has to run
    // SaveAsMayStart first.
    ASSERT_EQ(SaveAs(t, (dir / "f.csv").string(), FormatChars{}, 0), 0);
    EXPECT_TRUE(t.HiddenRecords().empty());
    EXPECT_EQ(t.FilterMode(), 0);
    EXPECT_EQ(ReadBytes(dir / "f.csv"), "A;B\r\n1;2\r\n3;4\r\n");
}

TEST(SaveRules, SaveAsAsksBeforeDeletingACompanionFile) {
    TempDir dir;
    std::string path = (dir / "c.csv").string();
    // The mixed-case extension has to reappear in the question, so the name shown is the one found
    // on disk.
    WriteBytes(dir / "c.Csv1", "50;50\r\r\n\r\r\n");
    Table t;
    ScriptedMessages m;
    t.SetMessages(&m);
    TwoRows(t);
    t.SetSaveFormat(2);
    // Cancel (the default): nothing written, the companion stays, the variant unchanged.
    EXPECT_EQ(SaveAs(t, path, FormatChars{}, 1), -1);
    // Stops here when no message came, since shown[0] is read next.
    ASSERT_EQ(m.shown.size(), 1u);
    EXPECT_EQ(m.shown[0].text, "File  \"" + (dir / "c.Csv1").string() + "\"  will be deleted!");
    EXPECT_EQ(m.shown[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(m.shown[0].defaultButton, MsgAnswer::Cancel);
    EXPECT_EQ(m.shown[0].icon, MsgIcon::Warning);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::exists(dir / "c.Csv1"));
    EXPECT_EQ(t.SaveFormat(), 2);
    // OK: deleted, saved in the new variant, reopens as that variant.
    m.Queue(MsgAnswer::Ok);
    EXPECT_EQ(SaveAs(t, path, FormatChars{}, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "c.Csv1"));
    EXPECT_EQ(t.SaveFormat(), 0);
    Table back;
    ASSERT_EQ(LoadFile(back, path, FormatChars{}), 2);
    EXPECT_EQ(back.SaveFormat(), 0);
    // Saving as CSV + CSV1 asks nothing.
    size_t asked = m.shown.size();
    EXPECT_EQ(SaveAs(t, path, FormatChars{}, 2), 0);
    EXPECT_EQ(m.shown.size(), asked);
    EXPECT_TRUE(std::filesystem::exists(dir / "c.CSV1"));
}

// The index is the variant plus one, so 2 becomes 3 and 3 goes back to 2. An index past the last
// variant falls back to 0.
TEST(SaveRules, FilterIndexMapsToTheVariant) {
    EXPECT_EQ(SaveAsFilterIndex(0), 1);
    EXPECT_EQ(SaveAsFilterIndex(2), 3);
    EXPECT_EQ(SaveFormatFromFilterIndex(2), 1);
    EXPECT_EQ(SaveFormatFromFilterIndex(3), 2);
    EXPECT_EQ(SaveFormatFromFilterIndex(4), 0);  // All Files
}

}  // namespace
