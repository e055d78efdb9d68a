/*
 * Checks the ways to edit a single cell: which action a double click starts, the editor placed
 * over the cell, the list of the column's values, and the window for one field. Most checks call
 * functions that take the table, a cell or plain rectangles and return a decision, so no real
 * window is needed. FieldWindow is the one with state: it keeps a row, a column and a text, and
 * stepping stores a changed text before it moves on.
 */
#include <gtest/gtest.h>

#include "EditTestTable.h"
#include "TestSupport.h"
#include "engine/edit/ColumnValueList.h"
#include "engine/edit/DoubleClickAction.h"
#include "engine/edit/FieldWindow.h"
#include "engine/edit/OnSiteEditor.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

TEST(DoubleClick, SettingChoosesTheActionAltTheSecond) {
    // The last two arguments are action numbers, the first for a plain double click and the second
    // for one with Alt: 1 edits on site, 0 opens the record.
    EXPECT_EQ(DoubleClickAction(3, 1, false, 1, 0), CellAction::EditOnSite);
    EXPECT_EQ(DoubleClickAction(3, 1, true, 1, 0), CellAction::EditRecord);
    EXPECT_EQ(DoubleClickAction(3, 1, false, 4, 0), CellAction::RunScript);
    EXPECT_EQ(DoubleClickAction(3, 1, false, 5, 0), CellAction::None);
    // With -1 in first place the same setting gives no action.
    EXPECT_EQ(DoubleClickAction(-1, 1, false, 1, 0), CellAction::None);
    EXPECT_EQ(CellActionTexts()[3], "Edit Field - in List");
}

TEST(OnSite, KeysThatCloseTheEditor) {
    using K = EditorKey;
    for (K k : {K::Tab, K::Enter, K::Escape, K::PageUp, K::PageDown, K::Up, K::Down})
        EXPECT_TRUE(KeyClosesOnSiteEditor({k, false, false}));
    // Home and End close the editor only with the third flag set; Shift, the second flag, does not
    // close it with End.
    EXPECT_FALSE(KeyClosesOnSiteEditor({K::Home, false, false}));
    EXPECT_FALSE(KeyClosesOnSiteEditor({K::End, true, false}));
    EXPECT_TRUE(KeyClosesOnSiteEditor({K::Home, false, true}));
    EXPECT_TRUE(KeyClosesOnSiteEditor({K::End, false, true}));
    EXPECT_FALSE(KeyClosesOnSiteEditor({K::Other, false, false}));
}

TEST(OnSite, TheCellAfterEachKey) {
    Table t;
    std::vector<std::vector<std::string>> rows(20, std::vector<std::string>{"x", "y", "z", "w"});
    FillTable(t, {"c0", "c1", "c2", "c3"}, rows);
    // The columns stand from left to right as 2, 0, 3, 1. Tab therefore goes from 2 to 0, and from
    // 1, the last one shown, back to 2.
    t.SetColumnOrder({2, 0, 3, 1});  // display order by column index
    using K = EditorKey;
    struct Case {
        Cell at;
        EditorKeyPress key;
        std::optional<Cell> next;
    } cases[] = {
        {{5, 2}, {K::Tab, false, false}, Cell{5, 0}},
        {{5, 1}, {K::Tab, false, false}, Cell{5, 2}},  // last displayed wraps to the first
        {{5, 2}, {K::Tab, true, false}, Cell{5, 1}},   // Shift+Tab on the first goes to the last
        {{5, 3}, {K::Tab, true, false}, Cell{5, 0}},
        {{5, 3}, {K::Up, false, false}, Cell{4, 3}},
        {{0, 3}, {K::Up, false, false}, Cell{0, 3}},
        {{19, 3}, {K::Down, false, false}, Cell{19, 3}},  // reopens on the same cell
        {{10, 0}, {K::PageUp, false, false}, Cell{3, 0}},
        {{4, 0}, {K::PageUp, false, false}, Cell{0, 0}},
        {{10, 0}, {K::PageUp, false, true}, Cell{0, 0}},
        {{10, 0}, {K::PageDown, false, false}, Cell{17, 0}},
        {{15, 0}, {K::PageDown, false, false}, Cell{19, 0}},
        {{2, 0}, {K::PageDown, false, true}, Cell{19, 0}},
        {{5, 3}, {K::Home, false, true}, Cell{5, 0}},  // by column index, not display position
        {{5, 0}, {K::End, false, true}, Cell{5, 3}},
        {{5, 0}, {K::Home, false, false}, std::nullopt},
        {{5, 0}, {K::Enter, false, false}, std::nullopt},
        {{5, 0}, {K::Escape, false, false}, std::nullopt},
        {{5, 0}, {K::Other, false, false}, std::nullopt},
        {{5, 0}, {K::None, false, false}, std::nullopt},
    };
    for (const Case& c : cases) {
        // With 8 as the last argument a page moves 7 rows: PageDown takes row 10 to 17, and row 15
        // stops at the last row, 19. PageUp from 4 stops at 0.
        auto next = OnSiteNextCell(t, c.at, c.key, 8);
        EXPECT_EQ(next, c.next) << "row " << c.at.row << " col " << c.at.column << " key " << int(c.key.key);
    }
    // A window too small for one row never pages backwards.
    EXPECT_EQ(OnSiteNextCell(t, {5, 0}, {K::PageDown, false, false}, 0), (Cell{5, 0}));
}

TEST(OnSite, ClosingStoresOnlyChangedTextWithTheSaveFlag) {
    Table t;
    FillTable(t, {"a"}, {{"old"}});
    // The text did change, but without the save flag it is dropped.
    EXPECT_FALSE(CloseOnSiteEditor(t, {0, 0}, "old", "new", false));  // Escape
    EXPECT_FALSE(CloseOnSiteEditor(t, {0, 0}, "old", "old", true));   // Enter, unchanged
    EXPECT_FALSE(t.Modified());
    EXPECT_TRUE(CloseOnSiteEditor(t, {0, 0}, "old", "new", true));
    EXPECT_EQ(t.RecordAt(0).Field(0), "new");
    EXPECT_TRUE(t.Modified());
}

TEST(OnSite, ScrollBringsTheCellIntoView) {
    Rect client{0, 0, 500, 300};
    EXPECT_EQ(OnSiteScrollDelta({100, 0, 200, 20}, client), 0);
    // The result is how far the cell sticks out: a right edge at 700 in a client 500 wide gives
    // 200, a left edge at -80 gives -80.
    EXPECT_EQ(OnSiteScrollDelta({600, 0, 700, 20}, client), 600 + 100 - 500);
    EXPECT_EQ(OnSiteScrollDelta({-80, 0, 20, 20}, client), -80);
    EXPECT_EQ(OnSiteScrollDelta({450, 0, 560, 20}, client), 60);
}

TEST(InList, DistinctTrimmedValuesIgnoringCaseFirstSpellingKept) {
    Table t;
    FillTable(t, {"v"}, {{"x"}, {"X"}, {"y "}, {""}, {"  "}, {"b"}, {"Y"}});
    auto values = CollectColumnValues(t, 0);
    // "X" falls to the earlier "x", "y " is trimmed and takes in "Y", blank values are left out,
    // and the rest comes sorted.
    EXPECT_EQ(values, (std::vector<std::string>{"b", "x", "y"}));
    EXPECT_EQ(ColumnValuePreselection(values, "Y"), 2);
    // 0 is also the answer when nothing matches, so it does not prove that the first value was
    // found.
    EXPECT_EQ(ColumnValuePreselection(values, "y "), 0);  // the untrimmed value is not in the list
    // Esc before the first records are through offers what was found until then.
    Table many;
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 3000; ++i) rows.push_back({"v" + std::to_string(i % 1500)});
    FillTable(many, {"v"}, rows);
    // The callback asks to stop right away, yet 1024 values come back: stopping takes effect only
    // after the first 1024 records, whose values v0 to v1023 all differ.
    auto partial = CollectColumnValues(many, 0, [] { return true; });
    EXPECT_EQ(partial.size(), 1024u);
    EXPECT_EQ(partial.front(), "v0");
    EXPECT_EQ(CollectColumnValues(many, 0).size(), 1500u);

    Table blank;
    FillTable(blank, {"v"}, {{""}, {" "}});
    EXPECT_TRUE(CollectColumnValues(blank, 0).empty());

    // Accepting writes and marks modified even when the value is unchanged.
    EXPECT_TRUE(AcceptColumnValue(t, {0, 0}, "x"));
    EXPECT_TRUE(t.Modified());
}

TEST(InList, PlacementBelowAboveOrInTheLargerSpace) {
    ValueListMetrics m{10, 5, 16, 2, 3};
    Rect cell{40, 100, 140, 120};
    // Five items of 10, plus 5 for the scroll bar and 4 more, need 59. In a height of 300 there
    // are 180 below the cell.
    Rect below = PlaceValueList(cell, 300, 5, m);  // 50 + 5 + 4 = 59 fits below
    EXPECT_EQ(below.top, 120);
    EXPECT_EQ(below.height(), 59);
    EXPECT_EQ(below.left, 40);
    EXPECT_EQ(below.width(), 100 + 16 + 3);
    // Only 30 are left below the cell but 100 above it, so the list ends at the cell's top, 100,
    // and starts at 41.
    Rect above = PlaceValueList(cell, 150, 5, m);
    EXPECT_EQ(above.top, 100 - 59);
    // Thirty items need 309 and fit nowhere. Below there are 160 and above 100, so the list goes
    // below and is cut to 160.
    Rect squeezedBelow = PlaceValueList(cell, 280, 30, m);
    EXPECT_EQ(squeezedBelow.top, 120);
    EXPECT_EQ(squeezedBelow.height(), 160);
    // Here the larger space is above, 200 against 40. The list leaves 10 free at the top, which
    // makes it 190 high.
    Rect squeezedAbove = PlaceValueList({40, 200, 140, 220}, 260, 30, m);
    EXPECT_EQ(squeezedAbove.top, 10);
    EXPECT_EQ(squeezedAbove.height(), 190);
    EXPECT_EQ(PlaceValueList(cell, 300, 1, m).height(), 10 + 4);  // one item: no scroll bar height
}

TEST(InWindow, LineBreaksBecomeBlanksAndSteppingWraps) {
    Table t;
    FillTable(t, {"Name", "City", "Zip"}, {{"Ann", "Rome", "1"}, {"Bo", "Oslo", "2"}});
    t.MoveColumn(0, 2);  // City, Zip, Name
    FieldWindow w(t, 1, 1);
    EXPECT_EQ(w.Title(), "Edit Record n. 2 - City");
    EXPECT_EQ(w.text, "Oslo");
    w.text = "one\r\ntwo\nthree";
    EXPECT_TRUE(w.Save());
    // The carriage return and the line feed each become a blank, so "\r\n" leaves two and a lone
    // "\n" one.
    EXPECT_EQ(t.RecordAt(1).Field(1), "one  two three");
    EXPECT_TRUE(t.Modified());
    t.MarkSaved();

    w.PreviousField();  // from the first displayed column to the last
    EXPECT_EQ(w.Column(), 0);
    // The flag was cleared just above, so this shows that stepping away right after Save does not
    // store City a second time.
    EXPECT_FALSE(t.Modified());  // nothing changed, nothing stored
    w.NextField();
    EXPECT_EQ(w.Column(), 1);
    w.text = "Oslo";
    w.NextRecord();  // last record: only saves
    EXPECT_EQ(w.Row(), 1);
    EXPECT_EQ(t.RecordAt(1).Field(1), "Oslo");
    w.PreviousRecord();
    EXPECT_EQ(w.Row(), 0);
    EXPECT_EQ(w.text, "Rome");
    EXPECT_EQ(t.SelectedIndices(), std::vector<int>{0});
    EXPECT_EQ(FlattenLineBreaks("a\rb"), "a b");
}

}  // namespace
