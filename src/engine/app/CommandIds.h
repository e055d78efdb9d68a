#pragma once
// Every command number of the program. Menus, toolbars, accelerators and context
// menus carry these ids; the frame's update pass enables and checks them.
// The program's own commands start at 32771, the standard ones at 57600.

namespace mirelo {

enum CommandId : int {
    // ---- the program's own commands ----
    ID_SEARCH = 32771,                // "Search...", Alt+S
    ID_SEARCH_NEXT = 32772,           // "Search Next", F3
    ID_JUSTIFY = 32775,               // "Justify"
    ID_IMPORT = 32776,                // "Import..."
    ID_HEADER_INFO = 32777,           // "Header Info..."
    ID_EXPORT = 32778,                // "Export..."
    ID_EXTENDED_SORT = 32779,         // "Extended Sort..."
    ID_DELETE_RECORD = 32784,         // "Delete Record(s)\tDel"
    ID_EDIT_RECORD = 32785,           // "Edit Record\tEnter"
    ID_NEW_RECORD = 32786,            // "New Record\tIns"
    ID_LEFT_ALIGN = 32788,            // "Left Align"
    ID_DUPLICATE_RECORD = 32801,      // "Duplicate Record\tAlt+D"
    ID_PRINT_OPTIONS = 32803,         // "Print Options..."
    ID_EDIT_HEADER = 32804,           // "Edit Header..."
    ID_DELIMITERS = 32807,            // "Delimiters..."
    ID_REPORT = 32810,                // "Report..."
    ID_NEXT_SELECTED = 32811,         // "Next Selected Record", F9
    ID_INVERT_SELECTION = 32812,      // "Invert Selection"
    ID_PREFERENCES = 32817,           // "Preferences..."
    ID_RESORT = 32819,                // "Re-Sort"
    ID_NO_SORT = 32820,               // "No Sort"
    ID_EXACT_SIZE = 32826,            // "Exact Size"
    ID_REOPEN = 32829,                // "Re-Open"
    ID_ADD_RECORD = 32830,            // "Add Record\tAlt+A"
    ID_EDIT_FIELD_ON_SITE = 32832,    // "Edit Field - on site"
    ID_NEW_FROM_SELECTION = 32836,    // "New Document from Selection"
    ID_NEXT_DOCUMENT = 32838,         // Ctrl+Tab
    ID_COLUMN_WIDTH_DATA = 32841,     // "Column width: Data"
    ID_SAVE_ALL = 32859,              // "Save All"
    ID_FILTER = 32860,                // "Filter" (toggle)
    ID_FILTER_OPTIONS = 32861,        // "Filter Options..."
    ID_RENAME_COLUMN = 32863,         // "Rename Column"
    ID_ADD_COLUMN = 32864,            // "Add Column"
    ID_REMOVE_COLUMN = 32865,         // "Remove Column"
    ID_DUPLICATE_COLUMN = 32866,      // "Duplicate Column"
    ID_COLUMN_WIDTH_NAME = 32867,     // "Column width: Name"
    ID_REPLACE = 32868,               // "Replace..."
    ID_GOTO_RECORD = 32869,           // "Goto Record...", Alt+G
    ID_MOVE_RECORD_UP = 32870,        // Alt+Up
    ID_MOVE_RECORD_DOWN = 32871,      // Alt+Down
    ID_EDIT_FIELD_IN_WINDOW = 32873,  // "Edit Field - in window"
    // Sort kinds: command = ID_SORT_KIND_BASE + kind code (1 Generic .. 10 None).
    ID_SORT_KIND_BASE = 32873,
    ID_SORT_GENERIC = 32874,
    ID_SORT_CASE_SENSITIVE = 32875,
    ID_SORT_NUMERIC = 32876,
    ID_SORT_DATE_DMY = 32877,
    ID_SORT_DATE_MDY = 32878,
    ID_SORT_DATE_MY = 32879,
    ID_SORT_TIME = 32880,
    ID_SORT_LENGTH = 32881,
    ID_SORT_AUTO = 32882,
    ID_SORT_NONE = 32883,
    ID_SORT_HELP = 32884,              // "Sort Help..."
    ID_COLORS = 32885,                 // "Colors..."
    ID_BROWSE = 32886,                 // "Browse"
    ID_EXECUTE_SCRIPT = 32887,         // "Execute VBScript"
    ID_SELECT_FONT = 32889,            // "Select Font..."
    ID_DEFAULT_FONT = 32890,           // "Default..."
    ID_EXTENDED_FILTER = 32891,        // "Extended Filter..."
    ID_CLOSE_EXTENDED_FILTER = 32892,  // "Close Extended Filter"
    ID_FULL_SORT = 32893,              // "Full Sort"
    ID_SELECT_DUPLICATES = 32894,      // "Select Duplicated Records..."
    ID_SEARCH_IN_COLUMN = 32895,       // column menu "Search..."
    ID_COPY_AS_TEXT = 32896,           // "Copy as Text\tAlt+C"
    ID_UNIFORM_FIELDS = 32897,         // "Uniform Fields"
    ID_JOIN_COLUMNS = 32898,           // "Join Columns"
    ID_PASTE_FROM_TEXT = 32900,        // "Paste from Text\tAlt+V"
    ID_PROPERTIES = 32901,             // "Properties..."
    ID_CLOSE_ALL = 32902,              // "Close All"
    ID_RUN_SCRIPT_FOCUSED = 32903,     // F11, no menu item
    ID_EDIT_FIELD_IN_LIST = 32904,     // "Edit Field - in list"
    ID_CLEAR_RECORD = 32905,           // "Clear Record(s)"
    ID_COPY_COLUMN = 32906,            // "Copy Column"
    ID_PASTE_COLUMN = 32907,           // "Paste Column"
    ID_APPEND_RECORDS = 32908,         // "Append Records"
    ID_FIND_PREVIOUS = 32909,          // "Find Previous", Shift+F3
    ID_OPEN_WITH_FORMAT = 32910,       // "Open with Format..."
    ID_REOPEN_WITH_FORMAT = 32911,     // "Re-Open with Format..."

    // ---- standard commands ----
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_MRU_FIRST = 57616,  // recent files 57616 .. 57631
    ID_FILE_MRU_LAST = 57631,
    ID_EDIT_COPY = 57634,        // "Copy Record(s)\tCtrl+C"
    ID_EDIT_CUT = 57635,         // Ctrl+X, no handler in the table
    ID_EDIT_PASTE = 57637,       // "Paste Record(s)\tCtrl+V"
    ID_EDIT_SELECT_ALL = 57642,  // "Select All\tCtrl+A"
    ID_EDIT_UNDO = 57643,        // "Undo <step>\tCtrl+Z"
    ID_EDIT_REDO = 57644,        // "Redo <step>\tCtrl+Y"
    ID_WINDOW_ARRANGE = 57649,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE_HORZ = 57651,
    ID_WINDOW_TILE_VERT = 57652,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_NEXT_PANE = 57680,  // F6
    ID_PREV_PANE = 57681,  // Shift+F6
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,

    // ---- documents bar: button k carries DOCBAR_FIRST + k ----
    ID_DOCBAR_FIRST = 3000,
    ID_DOCBAR_LAST = 3200,
};

// Bars and status panes.
enum PaneId : int {
    ID_MAIN_TOOLBAR = 128,
    ID_DOCUMENTS_BAR = 105,
    ID_PANE_MODIFIED = 104,    // "*" or " "
    ID_PANE_POSITION = 61204,  // "%d/%d" [" - %d"]
    ID_PANE_SELECTED = 102,    // " Sel: %u"
    ID_PANE_FORMAT = 103,      // " %c %c %c %d"
    ID_PANE_CAPS = 59137,
    ID_PANE_NUM = 59138,
    ID_PANE_SCROLL = 59139,
};

inline constexpr int SortKindCommand(int kind) { return ID_SORT_KIND_BASE + kind; }
inline constexpr bool IsDocumentBarCommand(int id) { return id >= ID_DOCBAR_FIRST && id <= ID_DOCBAR_LAST; }
inline constexpr bool IsRecentFileCommand(int id) {
    return id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST;
}

}  // namespace mirelo
