#pragma once
// The program's string table: every text the engine shows, by id.
// Ids below 60000 are the program's historic resource numbers; texts that never
// had a number get one from the range of their subsystem (see Strings.cpp).
#include <cstdarg>
#include <string>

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
    S_SAVE_FAILED = 60101,
    S_PROGRESS_CAPTION = 60102,

    // ---- sorting (61000-61999) ----

    // ---- search, replace, filters (62000-62999) ----

    // ---- editing (63000-63999) ----

    // ---- export and import (64000-64999) ----

    // ---- printing (65000-65999) ----

    // ---- application shell (66000-66999) ----
    S_CLASS_REGISTRATION_FAILED = 66000,
    S_SAVE_CHANGES = 66001,
    S_CANNOT_OPEN_FILE = 66002,
    S_ABOUT_VERSION = 66003,
    S_ABOUT_NOTICE = 66004,
    S_ABOUT_ADDRESS = 66005,
    S_ADDRESS_COPIED = 66006,
    S_READY = 66007,

};

// The text of an id; an unknown id gives an empty text.
const char* Str(int id);

// printf-style formatting of a table text (or any format) into a std::string.
std::string StrFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string StrFormatV(const char* format, va_list args);

}  // namespace mirelo
