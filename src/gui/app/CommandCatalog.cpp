#include "app/CommandCatalog.h"

#include "app/CommandIds.h"

using namespace mirelo;

const std::vector<CommandInfo>& CommandCatalog() {
    static const std::vector<CommandInfo> k = {
        // File
        {ID_FILE_NEW, "&New\tCtrl+N", "Ctrl+N", "new", "Create a new table"},
        {ID_FILE_OPEN, "&Open...\tCtrl+O", "Ctrl+O", "open", "Open a table"},
        {ID_REOPEN, "Re-Open", nullptr, nullptr, "Read the file of the table again"},
        {ID_FILE_CLOSE, "&Close", nullptr, nullptr, "Close the active table"},
        {ID_CLOSE_ALL, "Close All", nullptr, nullptr, "Close every table"},
        {ID_FILE_SAVE, "&Save\tCtrl+S", "Ctrl+S", "save", "Save the active table"},
        {ID_FILE_SAVE_AS, "Save &As...", nullptr, nullptr, "Save the active table under a new name"},
        {ID_SAVE_ALL, "Save All", nullptr, nullptr, "Save every modified table"},
        {ID_IMPORT, "Import...", nullptr, nullptr, "Add data from file"},
        {ID_EXPORT, "Export...", nullptr, nullptr, "Export"},
        {ID_PROPERTIES, "Properties...", nullptr, nullptr, "Properties of the file"},
        {ID_HEADER_INFO, "Header Info...", nullptr, nullptr, "Columns, delimiters and save variant"},
        {ID_PRINT_OPTIONS, "Print Options...", nullptr, "printoptions", "Print Options"},
        {ID_FILE_PRINT, "&Print...\tCtrl+P", "Ctrl+P", "print", "Print the table"},
        {ID_FILE_PRINT_PREVIEW, "Print Pre&view", nullptr, "preview", "Show the printed pages"},
        {ID_FILE_PRINT_SETUP, "P&rinter Setup...", nullptr, nullptr, "Choose the printer"},
        {ID_APP_EXIT, "E&xit", nullptr, nullptr, "End the program"},
        // Edit
        {ID_EDIT_RECORD, "Edit Record\tEnter", nullptr, "editrecord", "Edit the focused record"},
        {ID_NEW_RECORD, "New Record\tIns", nullptr, "newrecord", "Insert a new record"},
        {ID_ADD_RECORD, "Add Record\tAlt+A", "Alt+A", "addrecord", "Add an empty record at the end"},
        {ID_APPEND_RECORDS, "Append Records", nullptr, nullptr, "Add empty records at the end"},
        {ID_DUPLICATE_RECORD, "Duplicate Record\tAlt+D", "Alt+D", "duplicaterecord", "Duplicate the focused record"},
        {ID_DELETE_RECORD, "Delete Record(s)\tDel", nullptr, "deleterecord", "Delete the selected records"},
        {ID_CLEAR_RECORD, "Clear Record(s)", nullptr, nullptr, "Empty the selected records"},
        {ID_MOVE_RECORD_UP, "Move Record Up\tAlt+Up", "Alt+Up", nullptr, "Move the focused record up"},
        {ID_MOVE_RECORD_DOWN, "Move Record Down\tAlt+Down", "Alt+Down", nullptr, "Move the focused record down"},
        {ID_UNIFORM_FIELDS, "Uniform Fields", nullptr, nullptr, "Copy the field into every selected record"},
        {ID_EDIT_COPY, "Copy Record(s)\tCtrl+C", "Ctrl+C", "copy", "Copy the selected records"},
        {ID_EDIT_PASTE, "Paste Record(s)\tCtrl+V", "Ctrl+V", "paste", "Paste records"},
        {ID_COPY_AS_TEXT, "Copy as Text\tAlt+C", "Alt+C", nullptr, "Copy the selected records as text"},
        {ID_PASTE_FROM_TEXT, "Paste from Text\tAlt+V", "Alt+V", nullptr, "Paste records from text"},
        {ID_EDIT_SELECT_ALL, "Select All\tCtrl+A", "Ctrl+A", nullptr, "Select every record"},
        {ID_NEW_FROM_SELECTION, "New Document from Selection", nullptr, nullptr,
         "Start a new table from the selected records"},
        {ID_EDIT_FIELD_ON_SITE, "Edit Field - on site", nullptr, nullptr, "Edit the field in place"},
        {ID_EDIT_FIELD_IN_LIST, "Edit Field - in list", nullptr, nullptr, "Pick the field from a list"},
        {ID_EDIT_FIELD_IN_WINDOW, "Edit Field - in window", nullptr, nullptr, "Edit the field in a window"},
        {ID_COPY_COLUMN, "Copy Column", nullptr, nullptr, "Copy the column"},
        {ID_PASTE_COLUMN, "Paste Column", nullptr, nullptr, "Paste into the column"},
        {ID_EXECUTE_SCRIPT, "Execute VBScript", nullptr, nullptr, "Run the table's script on the field"},
        {ID_RUN_SCRIPT_FOCUSED, "Execute VBScript\tF11", "F11", nullptr, "Run the table's script on the record"},
        {ID_BROWSE, "Browse", nullptr, nullptr, "Choose a file and insert its path"},
        // Search
        {ID_SEARCH, "Search...\tAlt+S", "Alt+S", "search", "Search"},
        {ID_SEARCH_NEXT, "Search Next\tF3", "F3", "searchnext", "Search the next occurrence"},
        {ID_REPLACE, "Replace...", nullptr, "replace", "Replace"},
        {ID_GOTO_RECORD, "Goto Record...\tAlt+G", "Alt+G", nullptr, "Go to a record by number"},
        {ID_EXTENDED_SORT, "Extended Sort...", nullptr, "extsort", "Sort by up to three columns"},
        {ID_RESORT, "Re-Sort", nullptr, "resort", "Sort again by the current keys"},
        {ID_FULL_SORT, "Full Sort", nullptr, nullptr, "Sort by every column"},
        {ID_NO_SORT, "No Sort", nullptr, nullptr, "Forget the sort keys"},
        {ID_SORT_HELP, "Sort Help...", nullptr, nullptr, "How to sort"},
        {ID_SEARCH_IN_COLUMN, "Search...", nullptr, nullptr, "Search in this column"},
        {ID_SORT_GENERIC, "Generic", nullptr, nullptr, "Sort kind"},
        {ID_SORT_CASE_SENSITIVE, "Case Sensitive", nullptr, nullptr, "Sort kind"},
        {ID_SORT_NUMERIC, "Numeric", nullptr, nullptr, "Sort kind"},
        {ID_SORT_DATE_DMY, "Date D-M-Y", nullptr, nullptr, "Sort kind"},
        {ID_SORT_DATE_MDY, "Date M-D-Y", nullptr, nullptr, "Sort kind"},
        {ID_SORT_DATE_MY, "Date M-Y", nullptr, nullptr, "Sort kind"},
        {ID_SORT_TIME, "Time H:M:S", nullptr, nullptr, "Sort kind"},
        {ID_SORT_LENGTH, "Length", nullptr, nullptr, "Sort kind"},
        {ID_SORT_AUTO, "Auto", nullptr, nullptr, "Sort kind"},
        {ID_SORT_NONE, "None", nullptr, nullptr, "Sort kind"},
        // Table
        {ID_EDIT_HEADER, "Edit Header...", nullptr, nullptr, "Edit the column names"},
        {ID_EXACT_SIZE, "Exact Size", nullptr, "exactsize", "Fit every column to data and name"},
        {ID_JUSTIFY, "Justify", nullptr, "justify", "Share the window width equally"},
        {ID_LEFT_ALIGN, "Left Align", nullptr, "leftalign", "Fit every column to its name"},
        {ID_COLUMN_WIDTH_DATA, "Column width: Data", nullptr, nullptr, "Fit the column to its data"},
        {ID_COLUMN_WIDTH_NAME, "Column width: Name", nullptr, nullptr, "Fit the column to its name"},
        {ID_ADD_COLUMN, "Add Column", nullptr, nullptr, "Add a column"},
        {ID_RENAME_COLUMN, "Rename Column", nullptr, nullptr, "Rename the column"},
        {ID_DUPLICATE_COLUMN, "Duplicate Column", nullptr, nullptr, "Duplicate the column"},
        {ID_JOIN_COLUMNS, "Join Columns", nullptr, nullptr, "Join the column with the next one"},
        {ID_REMOVE_COLUMN, "Remove Column", nullptr, nullptr, "Remove the column"},
        {ID_FILTER, "Filter", nullptr, "filter", "Show the filter bar"},
        {ID_FILTER_OPTIONS, "Filter Options...", nullptr, nullptr, "How the filter bar compares"},
        {ID_EXTENDED_FILTER, "Extended Filter...", nullptr, "extfilter", "Filter by up to three conditions"},
        {ID_CLOSE_EXTENDED_FILTER, "Close Extended Filter", nullptr, "closeextfilter", "Show every record again"},
        {ID_REPORT, "Report...", nullptr, "report", "Find the records that meet conditions"},
        {ID_SELECT_DUPLICATES, "Select Duplicated Records...", nullptr, nullptr, "Select repeated records"},
        {ID_NEXT_SELECTED, "Next Selected Record\tF9", "F9", nullptr, "Go to the next selected record"},
        {ID_INVERT_SELECTION, "Invert Selection", nullptr, nullptr, "Select the unselected records"},
        // Options
        {ID_PREFERENCES, "Preferences...", nullptr, nullptr, "Preferences"},
        {ID_DELIMITERS, "Delimiters...", nullptr, nullptr, "Delimiters and quote character"},
        {ID_COLORS, "Colors...", nullptr, nullptr, "Colors"},
        {ID_SELECT_FONT, "Select Font...", nullptr, nullptr, "Choose the table font"},
        {ID_DEFAULT_FONT, "Default...", nullptr, nullptr, "Restore the default table font"},
        // Window
        {ID_NEXT_DOCUMENT, "Next Document\tCtrl+Tab", "Ctrl+Tab", "nextdoc", "Activate the next table"},
        {ID_WINDOW_CASCADE, "&Cascade", nullptr, nullptr, "Arrange the windows overlapped"},
        {ID_WINDOW_TILE_HORZ, "&Tile", nullptr, nullptr, "Arrange the windows side by side"},
        {ID_WINDOW_ARRANGE, "&Arrange Icons", nullptr, nullptr, "Arrange the minimized windows"},
        // Help
        {ID_APP_ABOUT, "&About...", nullptr, "about", "About the program"},
    };
    return k;
}

const CommandInfo* FindCommand(int id) {
    for (const CommandInfo& c : CommandCatalog())
        if (c.id == id) return &c;
    return nullptr;
}

const std::vector<int>& MainToolbarLayout() {
    static const std::vector<int> k = {
        ID_NEXT_DOCUMENT, 0, ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_PRINT_OPTIONS, ID_FILE_PRINT_PREVIEW,
        ID_FILE_PRINT, 0, ID_EDIT_COPY, ID_EDIT_PASTE, 0, ID_EDIT_RECORD, ID_NEW_RECORD, ID_ADD_RECORD,
        ID_DUPLICATE_RECORD, ID_DELETE_RECORD, 0, ID_SEARCH, ID_SEARCH_NEXT, ID_REPLACE, 0, ID_EXTENDED_SORT,
        ID_RESORT, 0, ID_FILTER, ID_EXTENDED_FILTER, ID_CLOSE_EXTENDED_FILTER, ID_REPORT, 0, ID_EXACT_SIZE,
        ID_JUSTIFY, ID_LEFT_ALIGN, 0, ID_APP_ABOUT,
    };
    return k;
}
