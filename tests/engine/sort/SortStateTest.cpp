#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/base/Strings.h"
#include "engine/sort/SortCommands.h"
#include "engine/sort/SortState.h"

namespace mirelo {
namespace {

struct RecordingObserver : ITableObserver {
    void BeginReset() override { ++resets; }
    void EndReset() override { ++endResets; }
    void SortStateChanged() override { ++marks; }
    void ShowRow(int index, int scroll) override { shown.push_back({index, scroll}); }
    int resets = 0, endResets = 0, marks = 0;
    std::vector<std::pair<int, int>> shown;
};

// Columns A..D; the last column holds the row's original number.
class SortStateTest : public ::testing::Test {
protected:
    void Build(const std::vector<std::vector<std::string>>& rows) {
        table.CreateColumns({"A", "B", "C", "id"});
        for (size_t i = 0; i < rows.size(); ++i) {
            std::vector<std::string_view> f(rows[i].begin(), rows[i].end());
            std::string id = std::to_string(i);
            f.push_back(id);
            ASSERT_EQ(table.InsertRecord(table.RecordCount(), f), 0);
        }
        table.AddObserver(&observer);
        table.MarkSaved();
    }
    // The original row numbers in list order.
    std::string Ids() const {
        std::string s;
        for (int i = 0; i < table.RecordCount(); ++i) s += std::string(table.RecordAt(i)[3]) + " ";
        return s;
    }
    std::vector<int> Images() const {
        std::vector<int> v;
        for (int c = 0; c < table.ColumnCount(); ++c) v.push_back(HeaderSortImage(table, c));
        return v;
    }
    void OpenMenuOn(int column) { table.SetLastClick(-2, column); }
    Table table;
    RecordingObserver observer;
};

const std::vector<std::vector<std::string>> kRows = {
    {"b", "10", "05/03/2001"}, {"a", "9", "31/12/2000"},  {"B", "9", "01/01/2001"},
    {"c", "-5", "05/03/2001"}, {"A", "10", "12/05/2001"},
};

TEST_F(SortStateTest, SameHeaderTwiceTurnsTheDirectionRound) {
    Build(kRows);
    EXPECT_TRUE(HeaderClick(table, 0, false, false).sorted);
    EXPECT_EQ(Ids(), "1 4 0 2 3 ");  // Generic: a A b B c, ties kept in order
    EXPECT_EQ(Images(), (std::vector<int>{2, 0, 0, 0}));
    EXPECT_TRUE(table.Modified());
    HeaderClick(table, 0, false, false);
    EXPECT_TRUE(table.SortDescending());
    EXPECT_EQ(Ids(), "3 0 2 1 4 ");  // reversed comparison, still stable
    EXPECT_EQ(Images(), (std::vector<int>{1, 0, 0, 0}));
    HeaderClick(table, 0, false, false);
    EXPECT_FALSE(table.SortDescending());
    EXPECT_EQ(Ids(), "1 4 0 2 3 ");
}

TEST_F(SortStateTest, ShiftSortsByAutoAndAPlainClickOnKeyTwoMakesItTheOnlyKey) {
    Build(kRows);
    HeaderClick(table, 2, false, true);
    EXPECT_EQ(table.SortKinds()[0], kSortAuto);
    EXPECT_EQ(Ids(), "1 2 0 3 4 ");      // as dates D-M-Y
    HeaderClick(table, 2, false, true);  // same kind again: descending
    EXPECT_TRUE(table.SortDescending());
    HeaderClick(table, 2, false, false);  // Generic differs from Auto: replaced, ascending
    EXPECT_FALSE(table.SortDescending());
    EXPECT_EQ(table.SortKinds()[0], kSortGeneric);
    EXPECT_EQ(Ids(), "2 0 3 4 1 ");       // as text
    HeaderClick(table, 2, false, false);  // descending
    ASSERT_TRUE(table.SortDescending());
    HeaderClick(table, 2, false, true);  // Shift on Generic key 1: Auto replaces it, ascending
    EXPECT_EQ(table.SortKinds()[0], kSortAuto);
    EXPECT_FALSE(table.SortDescending());
    EXPECT_EQ(Ids(), "1 2 0 3 4 ");
    HeaderClick(table, 2, false, false);

    HeaderClick(table, 1, true, false);  // Ctrl: B becomes key 2
    EXPECT_EQ(table.SortColumns(), (SortKeys{2, 1, -1}));
    HeaderClick(table, 1, false, false);
    EXPECT_EQ(table.SortColumns(), (SortKeys{1, -1, -1}));
    EXPECT_FALSE(table.SortDescending());
}

TEST_F(SortStateTest, CtrlClicksBuildAndRemoveKeys) {
    Build(kRows);
    HeaderClick(table, 1, true, false);
    HeaderClick(table, 0, true, false);
    HeaderClick(table, 2, true, false);
    EXPECT_EQ(table.SortColumns(), (SortKeys{1, 0, 2}));
    EXPECT_EQ(Images(), (std::vector<int>{3, 2, 4, 0}));
    EXPECT_EQ(Ids(), "3 4 0 1 2 ");  // B as text ('-5' '10' '10' '9' '9'), then A

    observer = RecordingObserver{};
    table.MarkSaved();
    EXPECT_FALSE(HeaderClick(table, 3, true, false).sorted);  // a fourth key is ignored
    EXPECT_EQ(table.SortColumns(), (SortKeys{1, 0, 2}));
    EXPECT_FALSE(table.Modified());
    EXPECT_EQ(observer.marks, 0);

    HeaderClick(table, 1, false, false);  // descending on the same key 1 and kind
    ASSERT_TRUE(table.SortDescending());
    HeaderClick(table, 1, true, false);  // Ctrl on key 1 removes it; the direction stays
    EXPECT_EQ(table.SortColumns(), (SortKeys{0, 2, -1}));
    EXPECT_TRUE(table.SortDescending());
    EXPECT_EQ(Images(), (std::vector<int>{1, 0, 3, 0}));
}

TEST_F(SortStateTest, SortMenuDecisions) {
    Build(kRows);
    table.SetLastClick(3, 1);
    EXPECT_FALSE(SortMenuEnabled(table));  // opened over a cell
    EXPECT_FALSE(SortMenuChoice(table, kCmdSortGeneric, false).sorted);
    OpenMenuOn(7);
    EXPECT_FALSE(SortMenuEnabled(table));  // not a column

    OpenMenuOn(1);
    EXPECT_TRUE(SortMenuEnabled(table));
    EXPECT_EQ(SortMenuCheckedKind(table, 1), kSortNone);
    EXPECT_FALSE(SortMenuChoice(table, kCmdSortNone, false).sorted);  // None on a column that is no key
    EXPECT_FALSE(table.Modified());

    SortMenuChoice(table, kSortMenuBase + kSortNumeric, false);  // replace, ascending
    EXPECT_EQ(table.SortColumns(), (SortKeys{1, -1, -1}));
    EXPECT_EQ(SortMenuCheckedKind(table, 1), kSortNumeric);
    EXPECT_EQ(Ids(), "3 1 2 0 4 ");
    SortMenuChoice(table, kSortMenuBase + kSortNumeric, false);  // same kind on key 1: flips
    EXPECT_TRUE(table.SortDescending());

    OpenMenuOn(0);
    SortMenuChoice(table, kSortMenuBase + kSortCaseSensitive, true);  // Ctrl, no key: add, direction kept
    EXPECT_EQ(table.SortColumns(), (SortKeys{1, 0, -1}));
    EXPECT_TRUE(table.SortDescending());
    EXPECT_EQ(Ids(), "0 4 1 2 3 ");  // 10 10 9 9 -5; the whole comparison reversed, A's too
    SortMenuChoice(table, kSortMenuBase + kSortGeneric, true);  // Ctrl, other kind: kind changed
    EXPECT_EQ(table.SortKinds(), (std::array<int, 3>{kSortNumeric, kSortGeneric, 1}));
    EXPECT_TRUE(table.SortDescending());
    SortMenuChoice(table, kSortMenuBase + kSortGeneric, true);  // Ctrl, same kind: toggle
    EXPECT_FALSE(table.SortDescending());
    EXPECT_EQ(table.SortColumns(), (SortKeys{1, 0, -1}));

    HeaderClick(table, 1, false, false);  // Generic replaces Numeric on key 1, ascending
    HeaderClick(table, 1, false, false);  // then descending
    HeaderClick(table, 0, true, false);   // A as key 2
    ASSERT_TRUE(table.SortDescending());
    OpenMenuOn(0);
    SortMenuChoice(table, kCmdSortGeneric, false);  // same kind on key 2: single key, direction kept
    EXPECT_EQ(table.SortColumns(), (SortKeys{0, -1, -1}));
    EXPECT_TRUE(table.SortDescending());
    SortMenuChoice(table, kSortMenuBase + kSortLength, false);  // another kind: ascending
    EXPECT_FALSE(table.SortDescending());
    EXPECT_EQ(table.SortKinds()[0], kSortLength);

    SortMenuChoice(table, kCmdSortNone, true);  // None on a key removes it
    EXPECT_EQ(table.SortColumns(), (SortKeys{-1, -1, -1}));
    EXPECT_EQ(SortMenuCheckedKind(table, 0), kSortNone);
}

TEST_F(SortStateTest, ExtendedSortNoneEntryAndDraggedColumns) {
    Build(kRows);
    table.MoveColumn(0, 2);  // display order: B C A id
    ASSERT_EQ(table.DisplayToColumnIndex(2), 0);
    ExtendedSortChoice init = ExtendedSortInitial(table);
    EXPECT_EQ(init.positions, (std::array<int, 3>{0, 4, 4}));  // key 1 empty: position 0; others "- NONE -"

    ExtendedSortChoice choice;
    choice.positions = {2, 4, 1};  // A, none, C
    choice.kinds = {kSortCaseSensitive, kSortNumeric, kSortDateDMY};
    choice.reverse = true;
    EXPECT_TRUE(ExtendedSortAccept(table, choice).sorted);
    EXPECT_EQ(table.SortColumns(), (SortKeys{0, -1, 2}));
    EXPECT_EQ(table.SortKinds(), (std::array<int, 3>{kSortCaseSensitive, kSortNumeric, kSortDateDMY}));
    EXPECT_TRUE(table.SortDescending());
    EXPECT_EQ(Images(), (std::vector<int>{1, 0, 4, 0}));  // key 3 is marked...
    EXPECT_EQ(Ids(), "3 0 1 2 4 ");                       // ...but takes no part: c b a B A

    init = ExtendedSortInitial(table);
    EXPECT_EQ(init.positions, (std::array<int, 3>{2, 4, 1}));
    EXPECT_EQ(init.kinds, choice.kinds);
    EXPECT_TRUE(init.reverse);
}

TEST_F(SortStateTest, ApplySortStateStoresKeysInRangeAndMarksModified) {
    Build(kRows);
    SortSpec sortSpec;
    ApplySortState(table, SortKeys{1, 4, 250}, 0, &sortSpec);
    EXPECT_EQ(table.SortColumns(), (SortKeys{1, -1, -1}));
    EXPECT_EQ(sortSpec.columns[0], 1);
    EXPECT_EQ(sortSpec.columns[1], -1);
    EXPECT_EQ(sortSpec.columns[2], -1);
    EXPECT_TRUE(table.Modified());
    EXPECT_EQ(observer.marks, 1);
    ApplySortState(table, SortKeys{1, -1, -1}, 0);  // the same key 1 again flips
    EXPECT_TRUE(table.SortDescending());
    ApplySortState(table, SortKeys{1, -1, -1}, 1);  // a direction wins
    EXPECT_FALSE(table.SortDescending());
    EXPECT_EQ(Ids(), "0 1 2 3 4 ");  // the state alone sorts nothing
}

TEST_F(SortStateTest, NoSortKeepsTheOrderAndClearsTheMarks) {
    Build(kRows);
    HeaderClick(table, 0, false, false);
    HeaderClick(table, 0, false, false);
    const std::string order = Ids();
    table.MarkSaved();
    NoSort(table);
    EXPECT_EQ(Ids(), order);
    EXPECT_EQ(Images(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(table.SortColumns(), (SortKeys{-1, -1, -1}));
    EXPECT_EQ(table.SortKinds(), (std::array<int, 3>{1, 1, 1}));
    EXPECT_FALSE(table.SortDescending());
    EXPECT_TRUE(table.Modified());
}

TEST_F(SortStateTest, FullSortUsesColumnIndexOrder) {
    Build({{"b", "1", "x"}, {"a", "2", "x"}, {"a", "1", "y"}, {"A", "1", "z"}});
    table.MoveColumn(1, 0);  // display order: B A C id
    HeaderClick(table, 2, false, false);
    {
        ColumnFlags f_;
        f_.fill(false);
        table.SetExportColumnFlags(f_);
    }
    EXPECT_TRUE(FullSortEnabled(table));
    SortOutcome out = FullSortCommand(table);
    EXPECT_EQ(Ids(), "2 3 1 0 ");  // by A ('a' equals 'A'), then B, then C; display order would give 2 3 0 1
    EXPECT_EQ(table.SortColumns(), (SortKeys{-1, -1, -1}));
    EXPECT_EQ(Images(), (std::vector<int>{0, 0, 0, 0}));
    for (int p = 0; p < 4; ++p) EXPECT_TRUE(table.ExportColumnFlags()[static_cast<size_t>(p)]);
    EXPECT_EQ(out.shownRow, 1);

    FullSort(table, true);  // case sensitive: 'A' before 'a'
    EXPECT_EQ(Ids(), "3 2 1 0 ");

    // Only the flagged display positions take part: B alone (position 0).
    {
        ColumnFlags f_;
        f_.fill(false);
        table.SetExportColumnFlags(f_);
    }
    table.SetExportColumnFlag(0, true);
    FullSort(table, false);
    EXPECT_EQ(Ids(), "3 2 0 1 ");
    Table empty;
    empty.CreateColumns({"x"});
    EXPECT_FALSE(FullSortEnabled(empty));
}

TEST_F(SortStateTest, RecordsMoveWithSelectionAndFocus) {
    Build(kRows);
    table.SetSelected(0, true);  // "b"
    table.SetSelected(4, true);  // "A"
    table.SetFocus(3);           // "c"
    observer = RecordingObserver{};
    SortOutcome out = HeaderClick(table, 0, false, false);
    EXPECT_EQ(Ids(), "1 4 0 2 3 ");
    EXPECT_TRUE(table.IsSelected(1));
    EXPECT_TRUE(table.IsSelected(2));
    EXPECT_EQ(table.SelectedCount(), 2);
    EXPECT_EQ(table.FocusedIndex(), 4);
    EXPECT_EQ(out.shownRow, 4);
    EXPECT_EQ(observer.resets, 1);
    EXPECT_EQ(observer.endResets, 1);
    ASSERT_EQ(observer.shown.size(), 1u);
    EXPECT_EQ(observer.shown[0], (std::pair<int, int>{4, 0}));
}

TEST_F(SortStateTest, ReSortAppliesTheStateAgain) {
    Build(kRows);
    HeaderClick(table, 1, false, true);  // Auto: numbers
    EXPECT_EQ(Ids(), "3 1 2 0 4 ");
    table.SetField(0, 1, "99");
    table.MarkSaved();
    ReSort(table);
    EXPECT_EQ(Ids(), "1 2 0 4 3 ");
    EXPECT_FALSE(table.SortDescending());
    EXPECT_TRUE(table.Modified());

    NoSort(table);
    table.SetField(0, 0, "zzz");
    observer = RecordingObserver{};
    EXPECT_TRUE(ReSort(table).sorted);  // no keys: every pair is equal
    EXPECT_EQ(Ids(), "1 2 0 4 3 ");
    EXPECT_EQ(observer.resets, 0);
}

TEST_F(SortStateTest, DoublePrecisionNumbersSortByValue) {
    Build({{"", "20261222103001", ""},
           {"", "20261222103000", ""},
           {"", "123456789.01", ""},
           {"", "123456789.1", ""},
           {"", "16777217", ""},
           {"", "16777216", ""}});
    ChangeSort(table, SortOp::Replace, 1, kSortNumeric, 1);
    EXPECT_EQ(Ids(), "5 4 2 3 1 0 ");
}

TEST(SortHelpTest, ShowsTheHelpText) {
    test::ScriptedMessages messages;
    ShowSortHelp(messages);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Sort Help");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(messages.shown[0].text,
              "Click the column header!\n\nLeft Click  \t: Simple Sort\nRight Click\t: Extended Sort\n"
              "Press CTRL key\t: Add/Remove sort column");
    EXPECT_STREQ(SortKindName(kSortDateMDY), "Date M-D-Y");
    EXPECT_STREQ(SortKindName(kSortNone), "None");
}

}  // namespace
}  // namespace mirelo
