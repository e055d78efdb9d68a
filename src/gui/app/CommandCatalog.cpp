/*
 * Holds the fixed order of the main toolbar as command ids, with zeros between the groups.
 */
#include "app/CommandCatalog.h"

#include "app/CommandIds.h"

using namespace mirelo;

const std::vector<int>& MainToolbarLayout() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const std::vector<int> k = {
        ID_NEXT_DOCUMENT, 0, ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_PRINT_OPTIONS, ID_FILE_PRINT_PREVIEW,
        ID_FILE_PRINT, 0, ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_EDIT_COPY, ID_EDIT_PASTE, 0, ID_EDIT_RECORD, ID_NEW_RECORD, ID_ADD_RECORD,
        ID_DUPLICATE_RECORD, ID_DELETE_RECORD, 0, ID_SEARCH, ID_SEARCH_NEXT, ID_REPLACE, 0, ID_EXTENDED_SORT,
        ID_RESORT, 0, ID_FILTER, ID_EXTENDED_FILTER, ID_CLOSE_EXTENDED_FILTER, ID_REPORT, 0, ID_EXACT_SIZE,
        ID_JUSTIFY, ID_LEFT_ALIGN, 0, ID_APP_ABOUT,
    };
    return k;
}
