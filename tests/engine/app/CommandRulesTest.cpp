/*
 * Checks when commands are enabled or checked, given a table state and a frame state. The first
 * three tests fill the states by hand and change one field after another, so later checks build on
 * the values set before them. The last test collects the state from a real table instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/CommandIds.h"
#include "engine/app/CommandRules.h"
#include "engine/table/Table.h"

using namespace mirelo;

namespace {

// Sets only readiness and size; focus, selection, clicks and filter keep their defaults, which the
// tests then change as needed.
TableCommandState Ready(int rows, int columns = 3) {
    TableCommandState t;
    t.tableReady = true;
    t.rows = rows;
    t.columns = columns;
    return t;
}

// The default frame holds one document, the first one active, with the flag that allows pasting
// off.
bool Enabled(int id, const TableCommandState& t, FrameCommandState f = {1, 0, false}) {
    return EvaluateCommand(id, &t, f).enabled;
}

TEST(CommandRulesTest, RowsFocusAndReadiness) {
    TableCommandState empty = Ready(0);
    TableCommandState rows = Ready(5);
    EXPECT_TRUE(Enabled(ID_FILE_SAVE, empty));
    EXPECT_FALSE(Enabled(ID_FILE_SAVE, TableCommandState{}));
    // These commands need at least one row.
    for (int id : {ID_SEARCH, ID_DELETE_RECORD, ID_EDIT_COPY, ID_FULL_SORT, ID_EDIT_SELECT_ALL,
                   ID_NEW_FROM_SELECTION}) {
        EXPECT_FALSE(Enabled(id, empty)) << id;
        EXPECT_TRUE(Enabled(id, rows)) << id;
    }
    // A duplicate takes two rows, so one row is the highest count that must fail.
    EXPECT_FALSE(Enabled(ID_SELECT_DUPLICATES, Ready(1)));
    EXPECT_TRUE(Enabled(ID_SELECT_DUPLICATES, Ready(2)));
    EXPECT_FALSE(Enabled(ID_EDIT_RECORD, rows));  // no focus
    rows.focused = 0;
    EXPECT_TRUE(Enabled(ID_EDIT_RECORD, rows));
    // Row 0 has nothing above it. Further down, row 4 is the last of five and has nothing below
    // it.
    EXPECT_FALSE(Enabled(ID_MOVE_RECORD_UP, rows));
    EXPECT_TRUE(Enabled(ID_MOVE_RECORD_DOWN, rows));
    rows.focused = 4;
    EXPECT_TRUE(Enabled(ID_MOVE_RECORD_UP, rows));
    EXPECT_FALSE(Enabled(ID_MOVE_RECORD_DOWN, rows));
    rows.focused = -1;
    EXPECT_TRUE(Enabled(ID_MOVE_RECORD_DOWN, rows));  // no focus still moves down
    rows.fieldEditorOpen = true;
    EXPECT_FALSE(Enabled(ID_ADD_RECORD, rows));
    EXPECT_FALSE(Enabled(ID_UNIFORM_FIELDS, rows));
    // The field editor is still open, so the selected count alone turns this command on.
    rows.selected = 2;
    EXPECT_TRUE(Enabled(ID_UNIFORM_FIELDS, rows));
}

TEST(CommandRulesTest, LastClickDecidesCellAndColumnCommands) {
    TableCommandState t = Ready(4, 3);
    t.lastClickRow = 1;
    t.lastClickColumn = 2;
    EXPECT_TRUE(Enabled(ID_EDIT_FIELD_ON_SITE, t));
    EXPECT_FALSE(Enabled(ID_RENAME_COLUMN, t));
    // Sort commands need a click on a header; the last click here was on a cell.
    EXPECT_FALSE(EvaluateCommand(ID_SORT_GENERIC, &t, {}).enabled);
    // Right click on a header: row -2.
    t.lastClickRow = -2;
    t.lastClickDisplayPos = 2;
    EXPECT_FALSE(Enabled(ID_EDIT_FIELD_ON_SITE, t));
    EXPECT_TRUE(Enabled(ID_RENAME_COLUMN, t));
    EXPECT_TRUE(Enabled(ID_REMOVE_COLUMN, t));
    EXPECT_FALSE(Enabled(ID_JOIN_COLUMNS, t));  // last in display order
    // Position 1 of three columns has a neighbour to the right to join with, which position 2 had
    // not.
    t.lastClickDisplayPos = 1;
    EXPECT_TRUE(Enabled(ID_JOIN_COLUMNS, t));
    // The only column of a table cannot be removed. The click moves to column 0 so that it still
    // lies inside the table.
    t.columns = 1;
    t.lastClickColumn = 0;
    t.lastClickDisplayPos = 0;
    EXPECT_FALSE(Enabled(ID_REMOVE_COLUMN, t));
    // A full table can take neither a new nor a duplicated column.
    t.columns = MAX_COLUMNS;
    EXPECT_FALSE(Enabled(ID_ADD_COLUMN, t));
    EXPECT_FALSE(Enabled(ID_DUPLICATE_COLUMN, t));
    // Sort kinds: the key's kind is checked, None when the column is no key.
    t.columns = 3;
    t.lastClickColumn = 1;
    auto checked = [&](int id) { return EvaluateCommand(id, &t, {}).checked; };
    EXPECT_TRUE(checked(ID_SORT_NONE));
    // Column 1 is the second key, so the second entry of sortKinds counts: 3, the numeric kind.
    // The -1 marks an unused key.
    t.sortColumns = {2, 1, -1};
    t.sortKinds = {1, 3, 1};
    EXPECT_TRUE(checked(ID_SORT_NUMERIC));
    EXPECT_FALSE(checked(ID_SORT_NONE));
    EXPECT_FALSE(checked(ID_SORT_GENERIC));
    EXPECT_TRUE(Enabled(ID_RESORT, t));
}

TEST(CommandRulesTest, FilterModesAndFrameCommands) {
    TableCommandState t = Ready(3);
    struct Case {
        int mode;
        bool hidden;
        bool filterOn, filterChecked, extOn, closeExtOn, closeExtChecked;
    };
    // Mode 0 offers both filters, and mode 1 shows the plain filter as checked and turns the
    // extended one off. Mode 2 does the reverse and allows closing, which is checked only while
    // rows are hidden.
    for (const Case& c :
         {Case{0, false, true, false, true, false, false}, Case{1, true, true, true, false, false, false},
          Case{2, false, false, false, true, true, false}, Case{2, true, false, false, true, true, true}}) {
        t.filterMode = c.mode;
        t.hasHidden = c.hidden;
        CommandState f = EvaluateCommand(ID_FILTER, &t, {});
        EXPECT_EQ(f.enabled, c.filterOn) << c.mode;
        EXPECT_EQ(f.checked, c.filterChecked) << c.mode;
        EXPECT_EQ(Enabled(ID_FILTER_OPTIONS, t), c.filterOn) << c.mode;
        EXPECT_EQ(Enabled(ID_EXTENDED_FILTER, t), c.extOn) << c.mode;
        EXPECT_FALSE(EvaluateCommand(ID_EXTENDED_FILTER, &t, {}).checked);
        CommandState ce = EvaluateCommand(ID_CLOSE_EXTENDED_FILTER, &t, {});
        EXPECT_EQ(ce.enabled, c.closeExtOn) << c.mode;
        EXPECT_EQ(ce.checked, c.closeExtChecked) << c.mode;
    }
    // Without an active table only the frame's own commands are on.
    FrameCommandState none{0, -1, true};
    EXPECT_TRUE(EvaluateCommand(ID_FILE_OPEN, nullptr, none).enabled);
    EXPECT_TRUE(EvaluateCommand(ID_OPEN_WITH_FORMAT, nullptr, none).enabled);
    EXPECT_FALSE(EvaluateCommand(ID_REOPEN_WITH_FORMAT, nullptr, none).enabled);
    EXPECT_TRUE(EvaluateCommand(ID_PREFERENCES, nullptr, none).enabled);
    EXPECT_FALSE(EvaluateCommand(ID_FILE_SAVE, nullptr, none).enabled);
    EXPECT_FALSE(EvaluateCommand(ID_EDIT_PASTE, nullptr, none).enabled);
    // Going to the next document takes at least two.
    EXPECT_FALSE(EvaluateCommand(ID_NEXT_DOCUMENT, nullptr, FrameCommandState{1, 0, false}).enabled);
    EXPECT_TRUE(EvaluateCommand(ID_NEXT_DOCUMENT, nullptr, FrameCommandState{2, 0, false}).enabled);
    // The second document's entry in the bar is checked because index 1 is the active one.
    CommandState bar = EvaluateCommand(ID_DOCBAR_FIRST + 1, nullptr, FrameCommandState{2, 1, false});
    EXPECT_TRUE(bar.enabled);
    EXPECT_TRUE(bar.checked);
    EXPECT_FALSE(EvaluateCommand(ID_PROPERTIES, &t, {}).enabled);
    EXPECT_FALSE(EvaluateCommand(ID_REOPEN_WITH_FORMAT, &t, {}).enabled);
    // Only the path changes here, and it turns on both commands that were off just above.
    t.documentHasPath = true;
    EXPECT_TRUE(EvaluateCommand(ID_PROPERTIES, &t, {}).enabled);
    EXPECT_EQ(EvaluateCommand(ID_REOPEN_WITH_FORMAT, &t, {}).enabled, t.tableReady);
    // With a table present, the last frame flag alone decides whether pasting is on.
    EXPECT_TRUE(EvaluateCommand(ID_EDIT_PASTE, &t, FrameCommandState{1, 0, true}).enabled);
    EXPECT_FALSE(EvaluateCommand(ID_EDIT_PASTE, &t, FrameCommandState{1, 0, false}).enabled);
}

// Collected from a real table: the selected count comes from the table, the display
// position of the clicked column follows a moved column.
TEST(CommandRulesTest, CollectFromTable) {
    Table table;
    table.CreateColumns({"a", "b", "c"});
    table.SetTableReady(true);
    for (int i = 0; i < 3; ++i) {
        std::vector<std::string_view> f{"1", "2", "3"};
        ASSERT_EQ(table.InsertRecord(i, f), 0);
    }
    table.SetSelected(0, true);
    table.SetSelected(2, true);
    table.SetFocus(2);
    // Moves a column so that display order and column index differ; without it, the position check
    // below could pass on the plain index.
    table.MoveColumn(2, 0);
    table.SetLastClick(-2, 0);
    // The last argument comes back as documentHasPath.
    TableCommandState s = CollectTableState(table, false, true);
    EXPECT_EQ(s.selected, 2);
    EXPECT_EQ(s.focused, 2);
    EXPECT_EQ(s.lastClickDisplayPos, table.ColumnIndexToDisplayPosition(0));
    EXPECT_TRUE(s.documentHasPath);
}

}  // namespace
