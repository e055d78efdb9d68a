#pragma once
// Without a quote character a field or column name that holds the data delimiter
// is written unchanged and reads back as more fields. Saving counts such texts
// first and asks before writing.
#include "table/FormatChars.h"
#include "table/Table.h"

namespace mirelo {

struct DelimiterClash {
    int count = 0;       // names and fields holding the delimiter
    int firstRow = -1;   // 1-based record number; 0 = the header
    int firstColumn = -1;  // 1-based display position
};

// Counts the clashes in names and records (nothing when a quote character is set).
DelimiterClash FindDelimiterClashes(const Table& table, const FormatChars& chars);

// When there are clashes, asks whether to save anyway (Yes/No, No by default).
// True when saving may go on.
bool ConfirmDelimiterClashes(const Table& table, const FormatChars& chars);

}  // namespace mirelo
