/*
 * Turns the first line of a delimited file into table columns. Widths and sort keys come either
 * from the companion file (format 2) or from sub-fields inside the names (format 1); format 0
 * means neither was found, and the number is stored as the table's save format. The checks that
 * return an error run before the table's columns or sort state are touched.
 */
#include "engine/table/ReadHeader.h"

#include <array>
#include <string>

#include "engine/base/Strings.h"
#include "engine/table/LineSplit.h"
#include "engine/table/ParseNumber.h"
#include "engine/table/ReadCompanionFile.h"
#include "engine/table/StoreSortState.h"

namespace mirelo {

// Only the part before the last "%s" goes through StrFormat; the text and the tail are appended as
// they are, so a "%%" in the tail would stay doubled. Without a "%s" the text is left out.
std::string FormatWithText(const char* format, int number, std::string_view text) {
    std::string f = format;
    size_t s = f.rfind("%s");
    if (s == std::string::npos) return StrFormat(f.c_str(), number);
    std::string head = f.substr(0, s);
    std::string tail = f.substr(s + 2);
    std::string out = StrFormat(head.c_str(), number);
    out.append(text);
    out.append(tail);
    return out;
}

namespace {

// Gives at least one part, even for an empty field, so the caller may read sub[0] unchecked.
std::vector<std::string_view> SplitSubFields(std::string_view field, char headerDelimiter) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t d = field.find(headerDelimiter, start);
        if (d == std::string_view::npos) {
            parts.push_back(field.substr(start));
            return parts;
        }
        parts.push_back(field.substr(start, d - start));
        start = d + 1;
    }
}

}  // namespace

int ReadHeader(Table& table, CsvSource& source, const FormatChars& chars, bool createColumns,
               HeaderDetails* details) {
    std::string_view line;
    if (!source.ReadLine(line)) {
        ShowError(table.Messages(), StrFormat(Str(S_EMPTY_FILE), source.Path().c_str()));
        return -7;
    }
    std::vector<std::string> fields = SplitLine(line, chars.delimiter, chars.quote);
    int count = static_cast<int>(fields.size());
    if (count > MAX_COLUMNS) {
        ShowError(table.Messages(),
                  StrFormat(Str(S_TOO_MANY_COLUMNS), source.Path().c_str(), count, MAX_COLUMNS));
        return -3;
    }
    if (count == 0) {
        ShowError(table.Messages(), Str(S_NO_COLUMNS));
        return -4;
    }
    std::array<int, 3> sortColumns{-1, -1, -1};
    std::array<int, 3> sortKinds{1, 1, 1};
    bool descending = false;
    int format = 0;
    if (!createColumns) {
        StoreSortState(table, sortColumns, sortKinds, descending);
        table.SetSaveFormat(0);
        return count;
    }

    std::vector<std::string> names;
    SplitToColumns(line, names, static_cast<size_t>(count), chars.delimiter, chars.quote);
    CompanionState companion;
    companion.widths.assign(static_cast<size_t>(count), 0);
    // Results 1 and 2 count as well: a companion file that ended early still wins over sub-fields
    // in the header.
    if (ReadCompanionFile(source.Path(), chars, count, companion) >= 0) {
        format = 2;
        sortColumns = companion.sortColumns;
        sortKinds = companion.sortKinds;
        descending = companion.descending;
    }
    std::vector<int16_t>& widths = companion.widths;
    for (size_t i = 0; i < names.size(); ++i) {
        std::vector<std::string_view> sub = SplitSubFields(names[i], chars.headerDelimiter);
        if (format != 2 && sub.size() > 1) {
            format = 1;
            // With '|' as header delimiter, "Name|120|1|-2" gives width 120 and makes this column
            // the first sort key, descending, of kind 2.
            widths[i] = ParseInt16(sub[1]);
            int g = sub.size() > 2 ? ParseInt16(sub[2]) : 0;
            if (g >= 1 && g <= 3) sortColumns[static_cast<size_t>(g - 1)] = static_cast<int>(i);
            int h = sub.size() > 3 ? ParseInt16(sub[3]) : 0;
            int absH = h < 0 ? -h : h;
            if (absH >= 1 && absH <= 9) {
                if (g == 1) {
                    descending = h < 0;
                    sortKinds[0] = absH;
                } else if (g == 2 || g == 3) {
                    sortKinds[static_cast<size_t>(g - 1)] = absH;
                }
            }
        }
        // Done in format 2 too, where the sub-fields' values are ignored. The views in sub point
        // into this name, so the cut comes after their last use.
        names[i].resize(sub[0].size());
    }
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) names[i].push_back(' ');  // an empty name is one blank
        if (names[i].size() >= kMaxHeaderName) {
            ShowOk(table.Messages(),
                   FormatWithText(Str(S_HEADER_TOO_LONG), static_cast<int>(i + 1), ShownInMessage(names[i])));
            names[i].resize(kMaxHeaderName);
        }
    }
    table.CreateColumns(names);
    if (details) details->widthFromFile.assign(names.size(), false);
    for (size_t i = 0; i < names.size(); ++i) {
        // A width of 10 or less, which includes 0 for not given, leaves the column as
        // CreateColumns made it.
        if (widths[i] > 10) {
            table.SetColumnWidth(static_cast<int>(i), widths[i]);
            if (details) details->widthFromFile[i] = true;
        }
    }
    if (details) details->companionRead = format == 2;
    StoreSortState(table, sortColumns, sortKinds, descending);
    table.SetSaveFormat(format);
    return count;
}

}  // namespace mirelo
