/*
 * Works out whether a command id is enabled, checked and checkable. The caller first takes a
 * snapshot of the active table, then passes it with the frame's counts to the evaluator, which
 * keeps no state of its own. Ids are tested in a fixed order: frame commands, document bar
 * buttons, commands that need an open document, and last the commands that need a table snapshot.
 * An id that no rule matches comes out disabled.
 */
#include "engine/app/CommandRules.h"

#include "engine/app/CommandIds.h"
#include "engine/edit/ColumnOperations.h"
#include "engine/sort/SortState.h"
#include "engine/table/Table.h"

namespace mirelo {

TableCommandState CollectTableState(const Table& t, bool fieldEditorOpen, bool documentHasPath) {
    TableCommandState s;
    s.tableReady = t.TableReady();
    s.rows = t.RecordCount();
    s.columns = t.ColumnCount();
    s.focused = t.FocusedIndex();
    s.selected = t.SelectedCount();  // kept by the table; never counted row by row
    s.lastClickRow = t.LastClickRow();
    s.lastClickColumn = t.LastClickColumn();
    // The clicked column can be -1 or lie past the current columns, so it is mapped to a display
    // position only when in range. With 5 columns, index 4 is mapped and index 5 gives -1. The
    // test reads s.columns, which must be filled first.
    s.lastClickDisplayPos = (t.LastClickColumn() >= 0 && t.LastClickColumn() < s.columns)
                                ? t.ColumnIndexToDisplayPosition(t.LastClickColumn())
                                : -1;
    s.sortColumns = t.SortColumns();
    s.sortKinds = t.SortKinds();
    s.filterMode = t.FilterMode();
    s.hasHidden = !t.HiddenRecords().empty();
    s.canUndo = t.CanUndo();
    s.canRedo = t.CanRedo();
    s.fieldEditorOpen = fieldEditorOpen;
    s.documentHasPath = documentHasPath;
    return s;
}

namespace {

CommandState On(bool enabled) { return CommandState{enabled, false, false}; }
// Sets checkable even when the command is disabled, so the caller can tell an unchecked command
// from one that has no check mark, as On returns.
CommandState Check(bool enabled, bool checked) { return CommandState{enabled, checked, true}; }

// These commands work with no document open. Ids not listed go to IsRecentFileCommand, so
// recent-file entries count as frame commands too.
bool IsFrameCommand(int id) {
    switch (id) {
        case ID_FILE_NEW:
        case ID_FILE_OPEN:
        case ID_OPEN_WITH_FORMAT:
        case ID_FILE_PRINT_SETUP:
        case ID_APP_ABOUT:
        case ID_APP_EXIT:
        case ID_PREFERENCES:
        case ID_DELIMITERS:
        case ID_COLORS:
        case ID_SELECT_FONT:
        case ID_DEFAULT_FONT:
            return true;
        default:
            return IsRecentFileCommand(id);
    }
}

}  // namespace

CommandState EvaluateCommand(int id, const TableCommandState* table, const FrameCommandState& frame) {
    // Answered before the table is looked at, so these stay enabled with a null table and no
    // documents.
    if (IsFrameCommand(id)) return On(true);
    if (IsDocumentBarCommand(id)) {
        // The offset from the first id is the document's index. With 3 documents and index 1
        // active, offset 1 is enabled and checked, offset 2 is enabled only, and offset 3 is
        // disabled.
        int k = id - ID_DOCBAR_FIRST;
        return Check(k < frame.documentCount, k == frame.activeDocument);
    }
    switch (id) {
        case ID_NEXT_DOCUMENT:
            return On(frame.documentCount > 1);
        case ID_SAVE_ALL:
        case ID_CLOSE_ALL:
        case ID_FILE_CLOSE:
        case ID_WINDOW_CASCADE:
        case ID_WINDOW_TILE_HORZ:
        case ID_WINDOW_TILE_VERT:
        case ID_WINDOW_ARRANGE:
            return On(frame.documentCount > 0);
        default:
            break;
    }
    if (!table) return On(false);  // every other command acts on the active table
    const TableCommandState& t = *table;
    const bool rows = t.rows > 0;
    // A header click has row -2, so it never counts as a cell.
    const bool cell = t.lastClickRow >= 0 && t.lastClickColumn >= 0;
    const bool header = t.lastClickRow == -2;
    // A header click can miss every column: then header is true and headerColumn false, which
    // matters for the column commands below.
    const bool headerColumn = header && t.lastClickColumn >= 0 && t.lastClickColumn < t.columns;
    // The offset from the base is the sort kind's code, so the base id itself, offset 0, is left
    // out. If the clicked column's kind is 3, base + 3 is the checked entry. The && keeps
    // CheckedSortKind from being asked about a column out of range.
    if (id > ID_SORT_KIND_BASE && id <= ID_SORT_NONE)
        return Check(headerColumn,
                     headerColumn && CheckedSortKind(t.sortColumns, t.sortKinds, t.lastClickColumn) ==
                                         id - ID_SORT_KIND_BASE);
    switch (id) {
        case ID_FILE_SAVE:
        case ID_FILE_SAVE_AS:
        case ID_REOPEN:
        case ID_IMPORT:
        case ID_EXPORT:
        case ID_HEADER_INFO:
        case ID_NEW_RECORD:
        case ID_PRINT_OPTIONS:
        case ID_EDIT_HEADER:
        case ID_EXACT_SIZE:
        case ID_JUSTIFY:
        case ID_LEFT_ALIGN:
            return On(t.tableReady);
        case ID_SEARCH:
        case ID_SEARCH_NEXT:
        case ID_FIND_PREVIOUS:
        case ID_EXTENDED_SORT:
        case ID_DELETE_RECORD:
        case ID_REPORT:
        case ID_NEXT_SELECTED:
        case ID_INVERT_SELECTION:
        case ID_REPLACE:
        case ID_GOTO_RECORD:
        case ID_SORT_HELP:
        case ID_EDIT_COPY:
        case ID_CLEAR_RECORD:
        case ID_FULL_SORT:
        case ID_EDIT_SELECT_ALL:
        case ID_NEW_FROM_SELECTION:
            return On(rows);
        case ID_SELECT_DUPLICATES:
            return On(t.rows >= 2);
        case ID_EDIT_RECORD:
        case ID_DUPLICATE_RECORD:
            return On(rows && t.focused >= 0);
        // One test covers both no focus (-1) and the top row (0), which has no row above it to
        // move to.
        case ID_MOVE_RECORD_UP:
            return On(rows && t.focused > 0);
        case ID_MOVE_RECORD_DOWN:
            return On(rows && t.focused < t.rows - 1);
        case ID_ADD_RECORD:
            return On(t.tableReady && !t.fieldEditorOpen);
        case ID_EDIT_PASTE:
            return On(frame.clipboardHasText);
        // An open field editor undoes its own text; the table's steps wait till it closes.
        case ID_EDIT_UNDO:
            return On(t.canUndo && !t.fieldEditorOpen);
        case ID_EDIT_REDO:
            return On(t.canRedo && !t.fieldEditorOpen);
        case ID_RESORT:
        case ID_NO_SORT:
            // Looking at the first key is enough: -1 in that slot counts as no sort.
            return On(t.sortColumns[0] >= 0);
        case ID_EDIT_FIELD_ON_SITE:
        case ID_EDIT_FIELD_IN_WINDOW:
        case ID_EXECUTE_SCRIPT:
        case ID_BROWSE:
            return On(cell);
        case ID_SEARCH_IN_COLUMN:
            // The row is not tested, so a click on a column's header serves as well as one on a
            // cell.
            return On(t.lastClickColumn >= 0 && rows);
        case ID_UNIFORM_FIELDS:
            return On(t.selected > 1);
        case ID_COLUMN_WIDTH_DATA:
        case ID_RENAME_COLUMN:
        case ID_COLUMN_WIDTH_NAME:
            return On(headerColumn);
        // The column operations' own rules, on the counts collected from the table.
        case ID_ADD_COLUMN:
            // Needs a header click but no column under it, unlike the three commands that follow.
            return On(header && CanAddColumnTo(t.columns));
        case ID_DUPLICATE_COLUMN:
            return On(headerColumn && CanAddColumnTo(t.columns));
        case ID_REMOVE_COLUMN:
            return On(headerColumn && CanRemoveColumnFrom(t.columns));
        case ID_JOIN_COLUMNS:
            // The rule takes the display position, not the column index. headerColumn applies the
            // same column range under which CollectTableState maps the position.
            return On(headerColumn && CanJoinColumnAt(t.lastClickDisplayPos, t.columns));
        case ID_FILTER:
            // The two kinds of filter shut each other out. Mode 1 checks this command and disables
            // the extended filter; mode 2 disables this one and its options. In mode 0 both can be
            // started.
            return Check(t.filterMode != 2, t.filterMode == 1);
        case ID_FILTER_OPTIONS:
            return On(t.filterMode != 2);
        case ID_EXTENDED_FILTER:
            return On(t.filterMode != 1);
        case ID_CLOSE_EXTENDED_FILTER:
            // Enabled throughout mode 2, but checked only while the filter really hides records.
            return Check(t.filterMode == 2, t.filterMode == 2 && t.hasHidden);
        case ID_PROPERTIES:
            return On(t.documentHasPath);
        case ID_REOPEN_WITH_FORMAT:
            return On(t.tableReady && t.documentHasPath);  // a file to read again
        // Commands of the table that are always available while a table is active.
        case ID_FILE_PRINT:
        case ID_FILE_PRINT_PREVIEW:
        case ID_APPEND_RECORDS:
        case ID_COPY_AS_TEXT:
        case ID_PASTE_FROM_TEXT:
        case ID_COPY_COLUMN:
        case ID_PASTE_COLUMN:
        case ID_EDIT_FIELD_IN_LIST:
        case ID_RUN_SCRIPT_FOCUSED:
            return On(true);
        default:
            return On(false);
    }
}

}  // namespace mirelo
