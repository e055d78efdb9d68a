#pragma once
// Without a quote character a text that holds the data delimiter or a line break
// is written unchanged, and the file may read back different from the table.
// Saving looks for the texts that would really move first and asks before writing.
#include "engine/base/FormatChars.h"
#include "engine/table/Table.h"

namespace mirelo {

struct DelimiterClash {
    int count = 0;         // names and fields that would not read back as they are
    int firstRow = -1;     // 1-based record number; 0 = the header
    int firstColumn = -1;  // 1-based display position
};

// Texts holding the delimiter that would read back different: any column name
// (it changes the columns), and any field but the last of its record; a last field
// reads back whole unless it ends with the delimiter (trailing white space aside)
// or the header changes. Nothing when a quote character is set. Records saved as
// their original bytes read back as they were and are not looked at.
DelimiterClash FindDelimiterClashes(const Table& table, const FormatChars& chars);

// Names and fields holding CR or LF without a quote character: they would read
// back as more records.
DelimiterClash FindLineBreakClashes(const Table& table, const FormatChars& chars);

// When there are clashes, asks whether to save anyway (Yes/No, No by default),
// first for the delimiter, then for line breaks. True when saving may go on.
bool ConfirmDelimiterClashes(const Table& table, const FormatChars& chars);

}  // namespace mirelo
