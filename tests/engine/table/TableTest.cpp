/*
 * Checks how records hold their fields, how a table keeps column order, selection and hidden
 * records consistent while it changes, and how progress is reported. Most tests build a tiny table
 * by hand, creating the columns before the records, and compare exact results after each change.
 * The hiding test instead loads a long file and runs every step on a plain model of two string
 * lists as well, so a record out of place shows up as a mismatch.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TestSupport.h"
#include "engine/table/LoadFile.h"
#include "engine/table/Table.h"

using namespace mirelo;

namespace {

TEST(Record, BorrowedFieldsWithGapAndPackedOwnedCopies) {
    const char line[] = "ab;;cde";
    // Each entry is the offset where a field ends, and the next field starts one past it to skip
    // the separator: ab is 0 to 2, the empty field 3 to 3, cde 4 to 7. The last would start and
    // end at 8, beyond the 7 characters, so it is empty.
    const uint16_t ends[] = {2, 3, 7, 8};  // the last one is a padded empty field
    Record r = Record::Borrowed(line, ends, 4, true);
    EXPECT_EQ(r.Field(0), "ab");
    EXPECT_EQ(r.Field(1), "");
    EXPECT_EQ(r.Field(2), "cde");
    EXPECT_EQ(r.Field(3), "");
    EXPECT_FALSE(r.Owns());
    // The first write moves the record from the borrowed line to bytes of its own. The new text is
    // a view into the old bytes, so it must be read before they are given up.
    r.SetField(1, r.Field(2));  // a text from its own bytes
    EXPECT_TRUE(r.Owns());
    EXPECT_EQ(r.Fields(), (std::vector<std::string_view>{"ab", "cde", "cde", ""}));
    // The insert gives z, ab, cde, cde and an empty field; erasing index 2 then drops the first
    // cde.
    r.InsertField(0, "z");
    r.EraseField(2);
    EXPECT_EQ(r.Fields(), (std::vector<std::string_view>{"z", "ab", "cde", ""}));
    std::string big(300, 'x');
    r.SetField(3, big);
    EXPECT_EQ(r.Field(3).size(), 300u);  // kept whole
}

TEST(Table, NewDocumentHasOneColumnNamedNew) {
    Table t;
    EXPECT_TRUE(t.CreateColumns({}, true));
    ASSERT_EQ(t.ColumnCount(), 1);
    EXPECT_EQ(t.ColumnName(0), "New");
    EXPECT_EQ(t.RecordCount(), 0);
}

TEST(Table, ColumnOrderMapsBothWaysAndNamesReadBackCut) {
    Table t;
    t.CreateColumns({"a", "b", std::string(300, 'n'), ""});
    EXPECT_EQ(t.ColumnName(3), " ");  // an empty name is one blank
    EXPECT_EQ(t.ColumnName(2).size(), 254u);
    // Only the display order changes, to 1, 2, 3, 0; column a keeps its index 0 and is shown at
    // position 3.
    t.MoveColumn(0, 3);  // b, nnn, " ", a
    EXPECT_EQ(t.DisplayToColumnIndex(3), 0);
    EXPECT_EQ(t.ColumnIndexToDisplayPosition(0), 3);
    // An unknown index also gives 0, so a result of 0 alone does not prove that the column exists.
    EXPECT_EQ(t.ColumnIndexToDisplayPosition(42), 0);
    // An order must name each column once; this one has 0 twice and lacks 3.
    EXPECT_FALSE(t.SetColumnOrder({0, 0, 1, 2}));
}

TEST(Table, InsertBeyondEndAppendsAndSelectionFollowsRecords) {
    Table t;
    t.CreateColumns({"x"});
    std::string_view f1[] = {"1"};
    std::string_view f2[] = {"2"};
    std::string_view f3[] = {"3"};
    EXPECT_EQ(t.InsertRecord(0, f1), 0);
    // The return value 0 means success and is not the row: this record lands at 1.
    EXPECT_EQ(t.InsertRecord(99, f2), 0);
    t.SelectAndShow(1, 0);
    // Inserting in front moves the selected record from 1 to 2, and focus, mark and selection must
    // move with it.
    EXPECT_EQ(t.InsertRecord(0, f3), 0);  // 3,1,2
    EXPECT_EQ(t.RecordAt(2).Field(0), "2");
    EXPECT_EQ(t.FocusedIndex(), 2);
    EXPECT_EQ(t.SelectionMark(), 2);
    EXPECT_TRUE(t.IsSelected(2));
    EXPECT_EQ(t.SelectedCount(), 1);
    t.SwapRecords(0, 2);
    EXPECT_EQ(t.FocusedIndex(), 0);
    EXPECT_EQ(t.SelectedIndices(), std::vector<int>{0});
    t.DeselectAll();
    EXPECT_EQ(t.SelectedCount(), 0);
    EXPECT_EQ(t.FocusedIndex(), 0);  // focus stays
    // Taking the focused record out leaves the table without a focus, and the record must not
    // carry the flag along.
    Record taken = t.TakeRecord(0);
    EXPECT_EQ(t.FocusedIndex(), -1);
    EXPECT_FALSE(taken.Focused());
}

TEST(Table, ColumnChangesReachHiddenRecords) {
    Table t;
    t.CreateColumns({"a", "b"});
    std::string_view f[] = {"1", "2"};
    t.InsertRecord(0, f);
    std::string_view h[] = {"h1", "h2"};
    t.InsertRecord(1, h);
    // One byte per listed record: nonzero keeps it in the list, 0 hides it.
    std::vector<uint8_t> keep{1, 0};
    t.HideRecords(keep);
    // The column is stored at index 1 but displayed at position 2, hence the order 0, 2, 1. The
    // text m fills the new field in every record, hidden ones included.
    t.InsertColumnAt(1, Column{"mid", 50}, 2, "m");
    EXPECT_EQ(t.HiddenRecords()[0].Fields(), (std::vector<std::string_view>{"h1", "m", "h2"}));
    EXPECT_EQ(t.ColumnOrder(), (std::vector<int>{0, 2, 1}));
    // Removing index 0 drops it from the order and lowers the higher indices by one: 0, 2, 1
    // becomes 1, 0.
    t.RemoveColumnAt(0);
    EXPECT_EQ(t.RecordAt(0).Fields(), (std::vector<std::string_view>{"m", "2"}));
    EXPECT_EQ(t.HiddenRecords()[0].size(), 2u);
    EXPECT_EQ(t.ColumnOrder(), (std::vector<int>{1, 0}));
}

// Hiding and showing again work on slices of the list on several threads, in
// whichever memory has room: both orders must hold across the slices' edges, in
// each way the memory can lie (most failing, most passing, hidden before).
TEST(Table, HideAndUnhideKeepTheOrdersOverManySlices) {
    test::TempDir dir;
    std::string text = "Id;Group\r\n";
    const size_t n = 300000;
    for (size_t i = 0; i < n; ++i) text += std::to_string(i) + ";" + std::to_string(i % 7) + "\r\n";
    test::WriteBytes(dir / "t.csv", text);
    Table t;
    ASSERT_EQ(LoadFile(t, (dir / "t.csv").string(), FormatChars{}), 2);
    ASSERT_EQ(t.RecordCount(), static_cast<int>(n));
    // With everything selected first, the checks below show that hiding a record clears its
    // selection.
    t.SelectAll();
    std::vector<std::string> listed, hidden;
    for (int i = 0; i < t.RecordCount(); ++i) listed.emplace_back(t.RecordAt(i).Field(0));
    struct Step {
        const char* name;
        int passOneIn;  // hide: a record passes when its hash % passOneIn == 0 (or != 0 when negative)
        int unhide;     // 1: back in front, 2: back behind
    };
    // Some hides follow each other directly, so that the second one meets records already hidden
    // and has to add its own behind them.
    const Step steps[] = {{"most fail", 4, 0},     {"more fail", -3, 0},    {"all back behind", 0, 2},
                          {"most fail", 5, 0},     {"back in front", 0, 1}, {"most pass", -4, 0},
                          {"back in front", 0, 1}, {"most pass", -6, 0},    {"back behind", 0, 2}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.unhide) {
            ASSERT_EQ(t.UnhideRecords(step.unhide == 1), 0);
            // The model of showing again: the group that goes in front is copied first, and each
            // group keeps its inner order.
            std::vector<std::string> all = step.unhide == 1 ? hidden : listed;
            const std::vector<std::string>& rest = step.unhide == 1 ? listed : hidden;
            all.insert(all.end(), rest.begin(), rest.end());
            listed = all;
            hidden.clear();
        } else {
            std::vector<uint8_t> keep(listed.size());
            std::vector<std::string> nextListed;
            for (size_t i = 0; i < keep.size(); ++i) {
                // The hash scatters passing records irregularly over the list. Id 1 gives
                // 2654435761 >> 9 = 5184444, which is divisible by 4 and so passes when passOneIn
                // is 4; with -4 it would be hidden.
                const size_t h = (std::stoul(listed[i]) * 2654435761u) >> 9;
                const int m = std::abs(step.passOneIn);
                keep[i] = step.passOneIn > 0 ? h % m == 0 : h % m != 0;
                (keep[i] ? nextListed : hidden).push_back(listed[i]);
            }
            listed = nextListed;
            // HideRecords returns how many records stay listed.
            ASSERT_EQ(t.HideRecords(keep), static_cast<int>(listed.size()));
        }
        ASSERT_EQ(t.RecordCount(), static_cast<int>(listed.size()));
        ASSERT_EQ(t.HiddenCount(), static_cast<int>(hidden.size()));
        for (size_t i = 0; i < listed.size(); ++i)
            ASSERT_EQ(t.RecordAt(static_cast<int>(i)).Field(0), listed[i]);
        for (size_t i = 0; i < hidden.size(); ++i) {
            ASSERT_EQ(t.HiddenRecords()[i].Field(0), hidden[i]);
            ASSERT_FALSE(t.HiddenRecords()[i].Selected());
        }
    }
    t.DeselectAll();
    for (int i = 0; i < t.RecordCount(); ++i) ASSERT_FALSE(t.RecordAt(i).Selected());
}

TEST(Progress, MovesInTenthsAndFinishesFull) {
    test::RecordingProgress sink;
    {
        Progress p(&sink);
        p.Begin(100);
        // 25 of 100 reports 20, since the position moves only in whole tenths.
        for (int i = 0; i < 25; ++i) p.Advance(1);
        EXPECT_EQ(p.position(), 20);
        p.Advance(15);  // one step; the excess is dropped
        EXPECT_EQ(p.position(), 30);
    }
    // Leaving the block destroys the Progress, which takes the sink to 100 though the work stopped
    // short, and closes it once.
    EXPECT_EQ(sink.positions.back(), 100);
    EXPECT_EQ(sink.closed, 1);
}

}  // namespace
