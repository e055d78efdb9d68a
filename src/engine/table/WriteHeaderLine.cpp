/*
 * Builds the text that carries column names, widths and sort keys, either inside the header line
 * or as the two companion lines. Both builders walk the columns in display order and translate
 * each position to a column index for the width and sort key lookups.
 */
#include "engine/table/WriteHeaderLine.h"

#include <cstdint>

#include "engine/table/FormatRecord.h"

namespace mirelo {

namespace {

// The first sort key naming column c (1..3) with its written kind, or 0.
int SortKeyOf(const Table& table, int c, int& kind) {
    for (int k = 0; k < 3; ++k) {
        if (table.SortColumns()[static_cast<size_t>(k)] == c) {
            kind = table.SortKinds()[static_cast<size_t>(k)];
            // Only the first key carries the direction, as a negative kind.
            if (k == 0 && table.SortDescending()) kind = -kind;
            return k + 1;
        }
    }
    return 0;
}

// Wraps to 16 bits: a width of 40000 is written as -25536.
std::string Int16Text(int v) { return std::to_string(static_cast<int16_t>(v)); }

}  // namespace

bool WriteBlankNameEmpty(const std::string& name, const FormatChars& chars, int saveFormat, bool last) {
    if (name != " ") return false;
    const bool blankData = chars.delimiter == ' ' && chars.quote == 0;
    // No exception for the last column here: a width follows the name, so the field is not empty
    // even without it.
    if (saveFormat == 1) return blankData || chars.headerDelimiter == ' ';
    return (blankData || chars.headerDelimiter == ' ') && !last;
}

int WriteHeaderLine(std::string& out, const Table& table, const FormatChars& chars, int saveFormat) {
    std::string field;
    for (int p = 0; p < table.ColumnCount(); ++p) {
        if (p > 0) out.push_back(chars.delimiter);
        int c = table.DisplayToColumnIndex(p);
        field = table.ColumnName(p);
        if (WriteBlankNameEmpty(field, chars, saveFormat, p + 1 == table.ColumnCount())) field.clear();
        if (saveFormat == 1) {
            // With ';' as header delimiter, a column City of width 120 that is the first key, kind
            // 2, descending, becomes City;120;1;-2.
            field.push_back(chars.headerDelimiter);
            field += Int16Text(table.ColumnAt(c).width);
            int kind = 0;
            int key = SortKeyOf(table, c, kind);
            if (key) {
                field.push_back(chars.headerDelimiter);
                field += std::to_string(key);
                field.push_back(chars.headerDelimiter);
                field += std::to_string(kind);
            }
        }
        // Quoting comes last so that it covers the name together with its width and key.
        AppendQuotedField(out, field, chars.delimiter, chars.quote);
    }
    out.append("\r\n");
    return 0;
}

std::string CompanionFileText(const Table& table, const FormatChars& chars) {
    std::string widths, keys;
    for (int p = 0; p < table.ColumnCount(); ++p) {
        if (p > 0) {
            widths.push_back(chars.delimiter);
            // Columns without a key still get their delimiter, which keeps entries aligned with
            // the widths: 80,120,60 goes with ,1;1, when only the middle column is sorted.
            keys.push_back(chars.delimiter);
        }
        int c = table.DisplayToColumnIndex(p);
        widths += Int16Text(table.ColumnAt(c).width);
        int kind = 0;
        int key = SortKeyOf(table, c, kind);
        if (key) {
            keys += std::to_string(key);
            keys.push_back(chars.headerDelimiter);
            keys += std::to_string(kind);
        }
    }
    return widths + "\r\r\n" + keys + "\r\r\n";
}

}  // namespace mirelo
