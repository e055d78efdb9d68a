/*
 * Keeps the texts shown to the user in one constant table and prepares them for display. Str turns
 * an id into its text, which is either shown as it is or used as a printf format. StrFormat passes
 * such a format and its arguments to StrFormatV, which measures the result before it settles on a
 * buffer. ShownInMessage shortens a long piece of text without leaving half a UTF-8 character at
 * its end. The table is never written, so lookups from several threads need no lock.
 */
#include "engine/base/Strings.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace mirelo {
namespace {

// Holds only an id and a pointer to a literal, so the whole table can be constexpr: it is ready
// before any code runs, and Str can be called even while other static objects are being built.
struct Entry {
    // The id names a use, not a wording: S_EDIT_RECORD and S_EDIT_RECORD_ACTION both read "Edit
    // Record", and either can be reworded without touching the other.
    int id;
    // Where the text is a format, its conversions are a contract with the callers: changing their
    // number, order or type (%d to %lld, say) means changing each call that uses the id.
    // S_PRINT_TITLE_DATE is different: its %d/%m/%Y are date conversions of the strftime kind and
    // must not go through StrFormat.
    const char* text;
};

// Kept sorted by id: looked up by binary search.
constexpr Entry kStrings[] = {
    // ---- table and CSV files ----
    {S_NEW, "New"},
    {S_EDIT_RECORD, "Edit Record"},
    {S_EDIT_NEW_RECORD, "Edit New Record"},
    {S_RECORD_NOT_ADDED, "Record not added."},
    {S_ERROR, "Error"},
    {S_ADD, "Add"},
    {S_RENAME, "Rename"},
    {S_REMOVE, "Remove"},
    {S_DUPLICATE, "Duplicate"},
    {S_COLUMN, "Column"},
    {S_COLUMNS, "Columns"},
    {S_FILTER_CLOSE_FIRST, "WARNING! Filter active. Close the filter!"},
    {S_FILTER_SAVE_ANYWAY, "WARNING! Filter active. Filtered data will be lost.\n\nSave anyway?"},
    {S_MEMORY_ERROR, "Memory Error!"},
    {S_RECORD_D_NOT_ADDED, "Record %d not added."},
    {S_INSERT_ERROR, "Insert error!"},
    {S_EMPTY_FILE, "File %s : Empty file!"},
    {S_TOO_MANY_COLUMNS, "%s  :  Too many columns! (%d, max. %d)"},
    {S_HEADER_TOO_LONG, "Column %d header too long. Truncated!\n\n%s"},
    {S_RECORDS_ADDED, "Record(s) added"},
    {S_IMPORT, "Import"},
    {S_DELETE, "Delete"},
    {S_RECORDS, "Record(s)"},
    {S_FILE_EXISTS_OVERWRITE, "File %s exists. Overwrite?"},
    {S_EXPORT, "Export"},
    {S_PAGE, "Page"},
    {S_RECORD, "Record"},
    {S_CLIPBOARD_TOO_MANY, "Copy to the Clipboard : Too many selected records! (max. %d)"},
    {S_CLIPBOARD_ERROR, "Clipboard Error"},
    {S_CLICK_TO_SORT, "Click to sort"},
    {S_DATA_TOO_LONG, "Row %d - Data too long. Truncated!\n\n%s"},
    {S_NUMBER_ABBR, "N."},
    {S_RESTORE_DEFAULT_FONTS, "Restore default fonts?"},
    {S_CONFIRM_UNIFORM, "Confirm Uniform Column '%s' to:\n\n'%s'"},
    {S_JOIN, "Join"},
    {S_NO_COLUMNS, "No columns defined!"},
    {S_EDIT_FIELD_IN_LIST, "Edit Field - in List"},
    {S_APPEND_RECORDS, "Append Records"},
    {S_RECORDS_LABEL, "Records:"},
    {S_APP_NAME, "Mirelo"},
    {S_EDIT_RECORD_ACTION, "Edit Record"},
    {S_EDIT_FIELD_ON_SITE, "Edit Field - on site"},
    {S_EDIT_FIELD_IN_WINDOW, "Edit Field - in window"},
    {S_EXECUTE_VBSCRIPT, "Execute VBScript"},
    {S_COMPANION_FILE_PREFIX, "File  \""},
    {S_COMPANION_WILL_BE_DELETED, "\"  will be deleted!"},
    {S_HELPER, "Helper"},
    {S_EXPORTED, "Exported"},
    {S_SAVE_DELIMITER_WARNING,
     "WARNING! %d field(s) contain the data delimiter and no quote character is set "
     "(first: row %d, column %d).\nThe file will read back with shifted fields.\n\nSave anyway?"},
    {S_PROGRESS_CAPTION, "Corvanth  Mirelo"},
    {S_QUOTE_NOT_CLOSED,
     "Row %d: a quoted field is not closed within 1000 lines or 1 MB, or closing it would give the record "
     "more "
     "fields than the header has. Its line was read on its own (%d row(s) like this)."},
    {S_SAVE_LINE_BREAK_WARNING,
     "WARNING! %d field(s) contain a line break and no quote character is set (first: row %d, column %d).\n"
     "The file will read back with more records.\n\nSave anyway?"},
    {S_FORMAT_DETECTED,
     "Read with delimiter %s and quote %s, not the set %s and %s. Options > Delimiters changes them for this "
     "table."},
    {S_FORMAT_NONE, "none"},
    {S_STALE_TEMP_REMOVED, "Removed %d temporary file(s) left by an interrupted save of %s (%s)"},
    {S_DELIMITER_MISSING, "The data delimiter and the header delimiter are mandatory."},
    {S_DELIMITERS_EQUAL, "The data delimiter and the header delimiter must differ."},
    {S_QUOTE_IS_DELIMITER, "The quote character must differ from both delimiters."},
    {S_DELIMITER_LINE_BREAK, "A line break or NUL cannot be a delimiter or the quote character."},
    {S_DELIMITER_NUMBER_SIGN,
     "A digit or a minus sign cannot be a delimiter: column widths and sort keys are written with them."},
    {S_SOURCE_CHANGED,
     "%s\n\nAnother program changed this file while it was open here. Records you have not edited may "
     "now show wrong text; the records you edited are kept.\n\nRe-Open the file? (Edits made here are "
     "lost.)"},
    {S_SOURCE_CHANGED_SAVE,
     "%s\n\nAnother program changed this file while it was open here. Records you have not edited may "
     "be saved with wrong text.\n\nSave anyway?"},
    {S_SOURCE_CHANGED_COPY,
     "%s\n\nAnother program changed this file while it was open here. The table here is still the file as "
     "it was read, with your edits.\n\nRe-Open the file? (Edits made here are lost.)"},
    {S_SOURCE_CHANGED_COPY_SAVE,
     "%s\n\nAnother program changed this file while it was open here. Saving writes this table over its "
     "changes.\n\nSave anyway?"},
    {S_NAME_HAS_HEADER_DELIMITER,
     "A column name cannot contain the header delimiter \"%c\":\nthe name would read back cut there."},
    {S_NOT_A_FILE,
     "%s\n\nThis is not a regular file (a pipe, a device or a socket): only files can be opened."},
    {S_TEXT_UNWRITABLE, "%lld character(s) cannot be written in %s and were written as ?."},
    {S_OPEN_IN_OTHER_WINDOW,
     "%s\n\nThis file is open in another window. Saving over it would leave that window showing what is "
     "no longer there, and a save from it would undo this one.\n\nClose that window first, or save "
     "under another name."},

    // ---- sorting (61000-61999) ----
    {S_SORT_HELP_CAPTION, "Sort Help"},
    {S_SORT_HELP_TEXT,
     "Click the column header!\n\nLeft Click  \t: Simple Sort\nRight Click\t: Extended Sort\n"
     "Press CTRL key\t: Add/Remove sort column"},
    {S_EXTENDED_SORT_CAPTION, "Extended Sort"},
    {S_SORT_FIRST_KEY, "First Key"},
    {S_SORT_SECOND_KEY, "Second Key"},
    {S_SORT_THIRD_KEY, "Third Key"},
    {S_SORT_REVERSE, "Reverse"},
    {S_SORT_ACCEPT, "Sort"},
    {S_SORT_CLOSE, "Close"},
    {S_SORT_NONE_ENTRY, "- NONE -"},
    {S_SORT_KIND_GENERIC, "Generic"},
    {S_SORT_KIND_CASE_SENSITIVE, "Case Sensitive"},
    {S_SORT_KIND_NUMERIC, "Numeric"},
    {S_SORT_KIND_DATE_DMY, "Date D-M-Y"},
    {S_SORT_KIND_DATE_MDY, "Date M-D-Y"},
    {S_SORT_KIND_DATE_MY, "Date M-Y"},
    {S_SORT_KIND_TIME, "Time H:M:S"},
    {S_SORT_KIND_LENGTH, "Length"},
    {S_SORT_KIND_AUTO, "Auto"},
    {S_SORT_KIND_NONE, "None"},
    {S_SORT_MENU, "Sort"},
    {S_SORT_CMD_EXTENDED, "Extended Sort..."},
    {S_SORT_CMD_RESORT, "Re-Sort"},
    {S_SORT_CMD_FULL, "Full Sort"},
    {S_SORT_CMD_NONE, "No Sort"},
    {S_SORT_CMD_HELP, "Sort Help..."},

    // ---- search, replace, filters (62000-62999) ----
    {S_SEARCH, "Search"},
    {S_END_OF_FILE, "End of File"},
    {S_ALL_FIELDS, "ALL FIELDS"},
    {S_NONE_ENTRY, "NONE"},
    {S_LIST_ENTRY_OPEN, "- "},
    {S_LIST_ENTRY_CLOSE, " -"},
    {S_BEGINNING_OF_FILE, "Beginning of File"},
    {S_REPLACE, "Replace"},
    {S_PATTERN_NOT_VALID, "Pattern not valid."},
    {S_PATTERN_HELP_CAPTION, "Search Pattern Help"},
    {S_PATTERN, "Pattern"},
    {S_REPLACE_RECORD, "Replace - Record n."},
    {S_SEARCH_FOR, "Search for:"},
    {S_REPLACE_WITH, "Replace with:"},
    {S_PATTERN_BEGINNING, "Beginning of field"},
    {S_PATTERN_END, "End of field"},
    {S_PATTERN_WHOLE, "Whole field"},
    {S_PATTERN_UPPER, "Make UPPER CASE"},
    {S_PATTERN_LOWER, "Make lower case"},
    {S_PATTERN_CAPITAL, "Make Capital Case"},
    {S_FILTER_OPTIONS, "Filter Options"},
    {S_REPORT, "Report"},
    {S_NO_RECORDS_FOUND, "No records found."},
    {S_ERROR_CREATING_DOCUMENT, "Error creating new document"},
    {S_ERROR_ADDING_RECORD, "Error adding record"},
    {S_EXTENDED_FILTER, "Extended Filter"},
    {S_OP_START_WITH, "Start with"},
    {S_OP_EQUAL, "Equal"},
    {S_OP_INCLUDE, "Include"},
    {S_OP_GREATER, "Greater"},
    {S_OP_SMALLER, "Smaller"},
    {S_OP_MATCHES, "Matches"},
    {S_DUPLICATED_RECORDS, "Duplicated Records"},
    {S_PERFORM_RESORT, "Perform a Re-Sort?"},
    {S_SELECT_DUPLICATED_RECORDS, "Select duplicated records"},
    {S_GOTO_RECORD, "Go to record"},
    {S_GOTO_NUMBER_LABEL, "Number :"},
    {S_REGEX, "Regular expression"},
    {S_REGEX_PROBLEM, "%s at character %d"},
    {S_REGEX_NO_GROUP, "The expression has no group %d"},
    {S_REGEX_NO_NAME, "The expression has no group named %s"},
    {S_REGEX_LIMIT,
     "The regular expression needed too many steps in %d field(s); they count as not matching."},
    {S_REPLACEMENTS_MADE, "%d replacement(s)"},
    {S_SEARCH_MATCHES, "%d matching record(s)"},

    // ---- editing (63000-63999) ----
    {S_SCRIPT_ERROR, "ERROR %d"},
    {S_HEADER_EDIT, "Header Edit"},
    {S_EDIT_FIELD, "Edit Field"},

    // ---- export and import (64000-64999) ----
    {S_EXPORT_DONE, "%s  %s!"},
    {S_XLS_TOO_MANY_RECORDS,
     "%d records are to be exported, but an Excel 2.x sheet holds at most %d records.\n\n"
     "Export the first %d records?"},
    {S_XLS_RECORDS_OMITTED,
     "Only the first %d of %d records were exported (the most an Excel 2.x sheet holds)."},
    {S_DBF_CREATE_ERROR, "The file %s cannot be created.\n\n%s"},
    {S_IMPORT_COUNT, "%d %s"},
    {S_IMPORT_FILTER, "CSV Files (*.CSV)|*.CSV|All Files (*.*)|*.*||"},
    {S_XLSX_TOO_MANY_RECORDS,
     "%d records are to be exported, but an Excel sheet holds at most %d records.\n\n"
     "Export the first %d records?"},
    {S_XLSX_RECORDS_OMITTED,
     "Only the first %d of %d records were exported (the most an Excel sheet holds)."},
    {S_EXPORT_UNREPRESENTABLE,
     "%lld character(s) in %lld field(s) cannot be written in %s and were written as ?."},
    {S_EXPORT_INVALID_TEXT,
     "%lld byte(s) in %lld field(s) are not %s text and were written as the replacement character U+FFFD."},
    {S_EXPORT_BAD_DELIMITER, "The delimiter must be one character other than a line end."},
    {S_EXPORT_BAD_QUOTE, "The quote character must be one character other than a line end, or None."},
    {S_EXPORT_QUOTE_IS_DELIMITER, "The delimiter and the quote character must differ."},
    {S_EXPORT_CUT,
     "%lld field(s) were longer than %d bytes, the most this format holds in a field, and were cut."},

    // ---- printing (65000-65999) ----
    {S_PRINT_NO_RECORD_LINE,
     "The margins leave no room for a record line on the page (top %d, bottom %d lines).\n\n"
     "Nothing is printed. Make the margins smaller in Print Options."},
    {S_PRINT_NO_RECORD, "There is no record to print. Nothing is printed."},
    {S_PRINT_FOOTER, "Corvanth MIRELO"},
    {S_PRINT_TABLE_TITLE, "%s - %s %d / %d - %s %d-%d / %d"},
    {S_PRINT_RECORD_TITLE, "%s - %s n. %d - %s %d / %d"},
    {S_PRINT_TITLE_DATE, "  -  %d/%m/%Y"},
    {S_PRINT_VALUE_SEPARATOR, " : "},

    // ---- application shell (66000-66999) ----
    {S_SAVE_CHANGES, "Save changes to %s?"},
    {S_ABOUT_VERSION, "Corvanth Mirelo, version %s"},
    {S_ABOUT_NOTICE,
     "Mirelo is free to use and to pass on unchanged.\nIt comes without any warranty:\nkeep copies of "
     "the files you edit,\nand check what you save."},
    {S_ABOUT_ADDRESS, "https://mirelo.corvanth.example/"},
    {S_READY, "Ready"},
    {S_STEP_EDIT_FIELD, "Edit Field"},
    {S_STEP_EDIT_FIELDS, "Edit %d Fields"},
    {S_STEP_ADD_RECORD, "Add Record"},
    {S_STEP_ADD_RECORDS, "Add %d Records"},
    {S_STEP_DELETE_RECORD, "Delete Record"},
    {S_STEP_DELETE_RECORDS, "Delete %d Records"},
    {S_STEP_MOVE_RECORD, "Move Record"},
    {S_STEP_SORT, "Sort"},
    {S_STEP_ADD_COLUMN, "Add Column"},
    {S_STEP_REMOVE_COLUMN, "Remove Column"},
    {S_STEP_RENAME_COLUMN, "Rename Column"},
    {S_STEP_COLUMN_WIDTH, "Column Width"},
    {S_STEP_MOVE_COLUMN, "Move Column"},
    {S_STEP_REPLACE, "Replace"},
    {S_STEP_REPLACE_ALL, "Replace All"},
    {S_STEP_UNIFORM_FIELDS, "Uniform Fields"},
    {S_STEP_CLEAR_RECORDS, "Clear Records"},
    {S_STEP_DUPLICATE_RECORD, "Duplicate Record"},
    {S_STEP_PASTE, "Paste"},
    {S_STEP_IMPORT, "Import"},
    {S_STEP_DUPLICATE_COLUMN, "Duplicate Column"},
    {S_STEP_JOIN_COLUMNS, "Join Columns"},
    {S_STEP_FULL_SORT, "Full Sort"},
    {S_STEP_NO_SORT, "No Sort"},
    {S_STEP_RESORT, "Re-Sort"},
    {S_STEP_EDIT_RECORD, "Edit Record"},
    {S_STEP_NEW_RECORD, "New Record"},
    {S_UNDO_NAMED, "&Undo %s"},
    {S_REDO_NAMED, "&Redo %s"},
    {S_UNDO, "&Undo"},
    {S_REDO, "&Redo"},
    {S_STEP_DROP_FILTERED, "Drop Filtered Records"},

};

}  // namespace

// Returns a pointer to a literal, valid for the whole run and not to be freed. An id without an
// entry gives an empty string instead of null, so the result can be passed on as a C string
// unchecked.
const char* Str(int id) {
    // Worked out once, at the first call; the language makes this initialisation safe when several
    // threads arrive together. An entry added out of order therefore costs speed, not correctness:
    // every lookup then takes the linear scan below. Equal neighbouring ids still count as sorted,
    // because the comparison is a strict "less than".
    static const bool sorted = std::is_sorted(std::begin(kStrings), std::end(kStrings),
                                              [](const Entry& a, const Entry& b) { return a.id < b.id; });
    if (sorted) {
        // Finds the first entry whose id is not below the wanted one, which need not be a match.
        // With ids 3, 5 and 9, looking for 7 lands on 9, and looking for 10 lands on the end.
        auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                   [](const Entry& e, int v) { return e.id < v; });
        // The end is tested first because it must not be dereferenced. Should an id occur twice,
        // the earlier entry wins, as it does in the linear scan.
        if (it != std::end(kStrings) && it->id == id) return it->text;
        // In a sorted table a miss here is final, so the scan is not tried as well.
        return "";
    }
    for (const Entry& e : kStrings)
        if (e.id == id) return e.text;
    return "";
}

// Formats in up to two passes: the first writes into a stack buffer and learns the full length,
// the second runs only when that buffer was too small. The arguments are read by the conversions
// in `format` with no type check, so a %s needs a C string and a %lld a long long. After a long
// result `args` has been used up; the caller still ends it with va_end and must not read from it
// again.
std::string StrFormatV(const char* format, va_list args) {
    va_list copy;
    // vsnprintf consumes the list it is given. The first pass works on a copy so that `args` is
    // still at its beginning if a second pass is needed.
    va_copy(copy, args);
    char small[512];
    // The value returned is the length the complete text would have, without the terminating NUL,
    // even when only part of it fitted.
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    // A negative length reports a formatting error; the caller gets an empty string, not an
    // exception.
    if (n < 0) return {};
    // The comparison is strict because the terminator needs a byte too: a text of 511 bytes fits
    // in the 512, while one of 512 has lost its last byte and takes the second pass.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    // One byte more than the text, since vsnprintf counts the terminator in the size it is given.
    // For a text of 512 bytes the string is made 513 long and cut back to 512 afterwards, so that
    // no NUL remains inside its length.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

// Returns a view into the caller's own bytes, so those must outlive it. The result is at most
// kShownTextBytes long and nothing marks the cut. A shortened view has no NUL at its end: handing
// its data() to a %s would print the whole text again, so make a std::string of it first.
std::string_view ShownInMessage(std::string_view text) {
    if (text.size() <= kShownTextBytes) return text;
    size_t end = kShownTextBytes;
    // Step back over the continuation bytes of a cut character and its lead byte,
    // unless the sequence happens to be complete.
    size_t back = 0;
    // Counts the continuation bytes (binary 10xxxxxx) just before the cut. Three is the most a
    // UTF-8 character has, so the loop stops there even in text that is not UTF-8; the test on
    // `end - back` keeps the index from going below zero.
    while (back < 3 && end - back > 0 && (static_cast<unsigned char>(text[end - back - 1]) & 0xC0) == 0x80)
        ++back;
    // False only when every byte up to the cut was a continuation byte; there is no lead byte to
    // judge then, and the cut stays where it is.
    if (end - back > 0) {
        // Plain char may be signed, and a lead byte such as 0xE2 would then be negative and fail
        // all the comparisons below.
        unsigned char lead = static_cast<unsigned char>(text[end - back - 1]);
        size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // The character is whole when its lead byte asks for exactly the bytes present. Take the
        // three-byte E2 82 AC: cut after 82, back is 1 and need is 3, so two bytes go; cut after
        // AC, back is 2, 3 equals 3 and it stays. Cut right after E2, back is 0 and only the lead
        // byte goes. A need of 1 means ASCII or a stray continuation byte, where nothing is
        // removed.
        if (need > 1 && need != back + 1) end -= back + 1;
    }
    return text.substr(0, end);
}

// Only wraps the variable arguments for StrFormatV, so the same rules on matching types hold.
// Objects such as std::string cannot be passed for a %s; pass their c_str(). The result is a copy
// of its own and does not depend on the arguments afterwards.
std::string StrFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = StrFormatV(format, args);
    va_end(args);
    return out;
}

}  // namespace mirelo
