#pragma once
// The program's string table: every text the engine shows, by id.
// Ids below 60000 are the program's historic resource numbers; texts that never
// had a number get one from the range of their subsystem (see Strings.cpp).
#include <cstdarg>
#include <string>
#include <string_view>

namespace mirelo {

enum StrId : int {
    // ---- table and CSV files ----
    S_NEW = 51446,
    S_EDIT_RECORD = 51453,
    S_EDIT_NEW_RECORD = 51454,
    S_RECORD_NOT_ADDED = 51455,
    S_ERROR = 51456,
    S_ADD = 51459,
    S_RENAME = 51460,
    S_REMOVE = 51461,
    S_DUPLICATE = 51462,
    S_COLUMN = 51463,
    S_COLUMNS = 51464,
    S_FILTER_CLOSE_FIRST = 51471,
    S_FILTER_SAVE_ANYWAY = 51472,
    S_MEMORY_ERROR = 51475,
    S_RECORD_D_NOT_ADDED = 51476,
    S_INSERT_ERROR = 51477,
    S_EMPTY_FILE = 51478,
    S_TOO_MANY_COLUMNS = 51479,
    S_HEADER_TOO_LONG = 51480,
    S_RECORDS_ADDED = 51483,
    S_IMPORT = 51484,
    S_DELETE = 51485,
    S_RECORDS = 51486,
    S_FILE_EXISTS_OVERWRITE = 51487,
    S_EXPORT = 51488,
    S_PAGE = 51493,
    S_RECORD = 51494,
    S_CLIPBOARD_TOO_MANY = 51495,
    S_CLIPBOARD_ERROR = 51496,
    S_CLICK_TO_SORT = 51507,
    S_DATA_TOO_LONG = 51511,
    S_NUMBER_ABBR = 51512,
    S_RESTORE_DEFAULT_FONTS = 51513,
    S_CONFIRM_UNIFORM = 51518,
    S_JOIN = 51519,
    S_NO_COLUMNS = 51520,
    S_EDIT_FIELD_IN_LIST = 51526,
    S_APPEND_RECORDS = 51527,
    S_RECORDS_LABEL = 51528,
    S_APP_NAME = 57344,
    S_EDIT_RECORD_ACTION = 59414,
    S_EDIT_FIELD_ON_SITE = 59415,
    S_EDIT_FIELD_IN_WINDOW = 59416,
    S_EXECUTE_VBSCRIPT = 59417,
    S_COMPANION_FILE_PREFIX = 59418,
    S_COMPANION_WILL_BE_DELETED = 59419,
    S_HELPER = 59420,
    S_EXPORTED = 59421,
    // Texts without a historic number.
    S_SAVE_DELIMITER_WARNING = 60100,
    S_PROGRESS_CAPTION = 60102,
    S_QUOTE_NOT_CLOSED = 60103,
    S_SAVE_LINE_BREAK_WARNING = 60104,
    S_FORMAT_DETECTED = 60105,
    S_FORMAT_NONE = 60106,
    S_STALE_TEMP_REMOVED = 60110,
    S_DELIMITER_MISSING = 60111,
    S_DELIMITERS_EQUAL = 60112,
    S_QUOTE_IS_DELIMITER = 60113,
    S_DELIMITER_LINE_BREAK = 60114,
    S_DELIMITER_NUMBER_SIGN = 60115,
    S_SOURCE_CHANGED = 60120,
    S_SOURCE_CHANGED_SAVE = 60121,
    // Column names and opening.
    S_NAME_HAS_HEADER_DELIMITER = 60140,
    S_NOT_A_FILE = 60141,

    // ---- sorting (61000-61999) ----
    S_SORT_HELP_CAPTION = 61000,
    S_SORT_HELP_TEXT = 61001,
    S_EXTENDED_SORT_CAPTION = 61002,
    S_SORT_FIRST_KEY = 61003,
    S_SORT_SECOND_KEY = 61004,
    S_SORT_THIRD_KEY = 61005,
    S_SORT_REVERSE = 61006,
    S_SORT_ACCEPT = 61007,
    S_SORT_CLOSE = 61008,
    S_SORT_NONE_ENTRY = 61009,
    S_SORT_KIND_GENERIC = 61011,  // 61010 + kind code
    S_SORT_KIND_CASE_SENSITIVE = 61012,
    S_SORT_KIND_NUMERIC = 61013,
    S_SORT_KIND_DATE_DMY = 61014,
    S_SORT_KIND_DATE_MDY = 61015,
    S_SORT_KIND_DATE_MY = 61016,
    S_SORT_KIND_TIME = 61017,
    S_SORT_KIND_LENGTH = 61018,
    S_SORT_KIND_AUTO = 61019,
    S_SORT_KIND_NONE = 61020,
    S_SORT_MENU = 61021,
    S_SORT_CMD_EXTENDED = 61022,
    S_SORT_CMD_RESORT = 61023,
    S_SORT_CMD_FULL = 61024,
    S_SORT_CMD_NONE = 61025,
    S_SORT_CMD_HELP = 61026,

    // ---- search, replace, filters (62000-62999) ----
    S_SEARCH = 62000,
    S_END_OF_FILE = 62001,
    S_ALL_FIELDS = 62002,
    S_NONE_ENTRY = 62003,
    S_LIST_ENTRY_OPEN = 62004,
    S_LIST_ENTRY_CLOSE = 62005,
    S_BEGINNING_OF_FILE = 62006,
    S_REPLACE = 62010,
    S_PATTERN_NOT_VALID = 62011,
    S_PATTERN_HELP_CAPTION = 62012,
    S_PATTERN = 62013,
    S_REPLACE_RECORD = 62014,
    S_SEARCH_FOR = 62015,
    S_REPLACE_WITH = 62016,
    S_PATTERN_BEGINNING = 62020,
    S_PATTERN_END = 62021,
    S_PATTERN_WHOLE = 62022,
    S_PATTERN_UPPER = 62023,
    S_PATTERN_LOWER = 62024,
    S_PATTERN_CAPITAL = 62025,
    S_FILTER_OPTIONS = 62030,
    S_REPORT = 62040,
    S_NO_RECORDS_FOUND = 62041,
    S_ERROR_CREATING_DOCUMENT = 62042,
    S_ERROR_ADDING_RECORD = 62043,
    S_EXTENDED_FILTER = 62044,
    S_OP_START_WITH = 62050,
    S_OP_EQUAL = 62051,
    S_OP_INCLUDE = 62052,
    S_OP_GREATER = 62053,
    S_OP_SMALLER = 62054,
    S_OP_MATCHES = 62055,
    S_DUPLICATED_RECORDS = 62060,
    S_PERFORM_RESORT = 62061,
    S_SELECT_DUPLICATED_RECORDS = 62062,
    S_GOTO_RECORD = 62063,
    S_GOTO_NUMBER_LABEL = 62064,
    S_REGEX = 62070,
    S_REGEX_PROBLEM = 62071,
    S_REGEX_NO_GROUP = 62072,
    S_REGEX_NO_NAME = 62073,
    S_REGEX_LIMIT = 62074,
    S_REPLACEMENTS_MADE = 62075,

    // ---- editing (63000-63999) ----
    S_SCRIPT_ERROR = 63000,
    S_HEADER_EDIT = 63001,
    S_EDIT_FIELD = 63002,

    // ---- export and import (64000-64999) ----
    S_EXPORT_DONE = 64000,
    S_XLS_TOO_MANY_RECORDS = 64001,
    S_XLS_RECORDS_OMITTED = 64002,
    S_DBF_CREATE_ERROR = 64003,
    S_IMPORT_COUNT = 64004,
    S_IMPORT_FILTER = 64006,
    S_XLSX_TOO_MANY_RECORDS = 64007,
    S_XLSX_RECORDS_OMITTED = 64008,
    S_EXPORT_UNREPRESENTABLE = 64009,
    S_EXPORT_INVALID_TEXT = 64010,
    S_EXPORT_CUT = 64011,
    S_EXPORT_BAD_DELIMITER = 64012,
    S_EXPORT_BAD_QUOTE = 64013,
    S_EXPORT_QUOTE_IS_DELIMITER = 64014,

    // ---- printing (65000-65999) ----
    S_PRINT_NO_RECORD_LINE = 65000,
    S_PRINT_NO_RECORD = 65001,
    S_PRINT_FOOTER = 65002,
    S_PRINT_TABLE_TITLE = 65003,
    S_PRINT_RECORD_TITLE = 65004,
    S_PRINT_TITLE_DATE = 65005,
    S_PRINT_VALUE_SEPARATOR = 65006,

    // ---- application shell (66000-66999) ----
    S_SAVE_CHANGES = 66001,
    S_ABOUT_VERSION = 66003,
    S_ABOUT_NOTICE = 66004,
    S_ABOUT_ADDRESS = 66005,
    S_READY = 66007,

};

// The text of an id; an unknown id gives an empty text.
const char* Str(int id);

// printf-style formatting of a table text (or any format) into a std::string.
std::string StrFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string StrFormatV(const char* format, va_list args);

// The bytes of a text (a name or a field from a file) a message shows: at most
// kShownTextBytes, cut before an incomplete UTF-8 sequence. A header name or field
// of hundreds of MB would otherwise go whole into a message box or onto stderr.
constexpr size_t kShownTextBytes = 4096;
std::string_view ShownInMessage(std::string_view text);

}  // namespace mirelo
