#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "engine/table/LoadFile.h"
#include "engine/table/Table.h"

using namespace mirelo;

namespace {

TEST(Record, BorrowedFieldsWithGapAndPackedOwnedCopies) {
    const char line[] = "ab;;cde";
    const uint16_t ends[] = {2, 3, 7, 8};  // the last one is a padded empty field
    Record r = Record::Borrowed(line, ends, 4, true);
    EXPECT_EQ(r.Field(0), "ab");
    EXPECT_EQ(r.Field(1), "");
    EXPECT_EQ(r.Field(2), "cde");
    EXPECT_EQ(r.Field(3), "");
    EXPECT_FALSE(r.Owns());
    r.SetField(1, r.Field(2));  // a text from its own bytes
    EXPECT_TRUE(r.Owns());
    EXPECT_EQ(r.Fields(), (std::vector<std::string_view>{"ab", "cde", "cde", ""}));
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
    t.MoveColumn(0, 3);  // b, nnn, " ", a
    EXPECT_EQ(t.DisplayToColumnIndex(3), 0);
    EXPECT_EQ(t.ColumnIndexToDisplayPosition(0), 3);
    EXPECT_EQ(t.ColumnIndexToDisplayPosition(42), 0);
    EXPECT_FALSE(t.SetColumnOrder({0, 0, 1, 2}));
}

TEST(Table, InsertBeyondEndAppendsAndSelectionFollowsRecords) {
    Table t;
    t.CreateColumns({"x"});
    std::string_view f1[] = {"1"};
    std::string_view f2[] = {"2"};
    std::string_view f3[] = {"3"};
    EXPECT_EQ(t.InsertRecord(0, f1), 0);
    EXPECT_EQ(t.InsertRecord(99, f2), 0);
    t.SelectAndShow(1, 0);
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
    std::vector<uint8_t> keep{1, 0};
    t.HideRecords(keep);
    t.InsertColumnAt(1, Column{"mid", 50}, 2, "m");
    EXPECT_EQ(t.HiddenRecords()[0].Fields(), (std::vector<std::string_view>{"h1", "m", "h2"}));
    EXPECT_EQ(t.ColumnOrder(), (std::vector<int>{0, 2, 1}));
    t.RemoveColumnAt(0);
    EXPECT_EQ(t.RecordAt(0).Fields(), (std::vector<std::string_view>{"m", "2"}));
    EXPECT_EQ(t.HiddenRecords()[0].size(), 2u);
    EXPECT_EQ(t.ColumnOrder(), (std::vector<int>{1, 0}));
}

// Hiding works on slices of the list on several threads: passing and failing
// records must keep their order across the slices' edges, behind those hidden before.
TEST(Table, HideRecordsKeepsBothOrdersOverManySlices) {
    test::TempDir dir;
    std::string text = "Id;Group\r\n";
    const size_t n = 300000;
    for (size_t i = 0; i < n; ++i) text += std::to_string(i) + ";" + std::to_string(i % 7) + "\r\n";
    test::WriteBytes(dir / "t.csv", text);
    Table t;
    ASSERT_EQ(LoadFile(t, (dir / "t.csv").string(), FormatChars{}), 2);
    ASSERT_EQ(t.RecordCount(), static_cast<int>(n));
    t.SelectAll();
    std::vector<std::string> kept, hidden;
    // First most fail (they stay in the list's memory), then most pass.
    auto pass = [](size_t i, int round) {
        const size_t h = (i * 2654435761u) >> (7 + round);
        return round == 0 ? h % 4 == 0 : h % 3 != 0;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::vector<uint8_t> keep(static_cast<size_t>(t.RecordCount()));
        std::vector<std::string> nextKept;
        for (size_t i = 0; i < keep.size(); ++i) {
            const std::string id(t.RecordAt(static_cast<int>(i)).Field(0));
            keep[i] = pass(std::stoul(id), round);
            (keep[i] ? nextKept : hidden).push_back(id);
        }
        kept = nextKept;
        ASSERT_EQ(t.HideRecords(keep), static_cast<int>(kept.size()));
        ASSERT_EQ(t.RecordCount(), static_cast<int>(kept.size()));
        ASSERT_EQ(t.HiddenCount(), static_cast<int>(hidden.size()));
        for (size_t i = 0; i < kept.size(); ++i) ASSERT_EQ(t.RecordAt(static_cast<int>(i)).Field(0), kept[i]);
        for (size_t i = 0; i < hidden.size(); ++i) {
            ASSERT_EQ(t.HiddenRecords()[i].Field(0), hidden[i]);
            ASSERT_FALSE(t.HiddenRecords()[i].Selected());
        }
        EXPECT_TRUE(t.RecordAt(0).Selected());
    }
    t.DeselectAll();
    for (int i = 0; i < t.RecordCount(); ++i) ASSERT_FALSE(t.RecordAt(i).Selected());
}

TEST(Progress, MovesInTenthsAndFinishesFull) {
    test::RecordingProgress sink;
    {
        Progress p(&sink);
        p.Begin(100);
        for (int i = 0; i < 25; ++i) p.Advance(1);
        EXPECT_EQ(p.position(), 20);
        p.Advance(15);  // one step; the excess is dropped
        EXPECT_EQ(p.position(), 30);
    }
    EXPECT_EQ(sink.positions.back(), 100);
    EXPECT_EQ(sink.closed, 1);
}

}  // namespace
