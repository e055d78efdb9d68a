/*
 * Splits clipboard text and writes it into the table, as new records at the end or down one column
 * from the current cell. PasteFromClipboard reads the text and PasteText applies it, re-sorting
 * and resetting the selection afterwards.
 */
#include "engine/edit/ClipboardPaste.h"

#include <string>
#include <vector>

#include "engine/base/Strings.h"
#include "engine/edit/PasteParser.h"
#include "engine/sort/SortState.h"

namespace mirelo {

namespace {

// `views` points into `fields`, which each line refills, so the views are set again before every
// insert. If display position 0 shows column 2, the first pasted field goes to views[2].
int PasteRecords(Table& table, char separator, char quote, const std::vector<std::string_view>& lines) {
    const size_t count = static_cast<size_t>(table.ColumnCount());
    std::vector<std::string> fields;
    std::vector<std::string_view> views(count);
    int added = 0;
    for (std::string_view line : lines) {
        SplitPasteFields(line, count, separator, quote, fields);
        // Copied text holds the fields in display order.
        for (size_t p = 0; p < count; ++p)
            views[static_cast<size_t>(table.DisplayToColumnIndex(static_cast<int>(p)))] = fields[p];
        if (table.InsertRecord(table.RecordCount(), views) < 0) break;
        ++added;
    }
    return added;
}

int PasteColumn(Table& table, const std::vector<std::string_view>& lines) {
    const int row = table.LastClickRow();
    const int column = table.LastClickColumn();
    // Without a current cell there is no place to start.
    if (row < 0 || row >= table.RecordCount() || column < 0 || column >= table.ColumnCount()) return 0;
    int changed = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        const int r = row + static_cast<int>(k);
        if (r >= table.RecordCount()) break;
        table.SetField(r, column, lines[k]);
        ++changed;
    }
    return changed;
}

}  // namespace

int PasteText(Table& table, PasteKind kind, const FormatChars& chars, std::string_view text) {
    Table::Step step(table, Str(S_STEP_PASTE));
    // Taken before the inserts, this is the index of the first record added.
    const int before = table.RecordCount();
    int result = 0;
    if (kind == PasteKind::Column) {
        result = PasteColumn(table, SplitPasteLines(text));
    } else {
        const char separator = kind == PasteKind::Records ? '\t' : chars.delimiter;
        result = PasteRecords(
            table, separator, chars.quote,
            SplitPasteRecords(text, separator, chars.quote, static_cast<size_t>(table.ColumnCount())));
    }
    table.SelectAndShow(before, 0);
    if (table.SortColumns()[0] != -1) ReSort(table);
    table.DeselectAll();
    // The focused index is asked for again here because the sort above can move records.
    table.SelectAndShow(table.FocusedIndex(), 0);
    return result;
}

int PasteFromClipboard(Table& table, PasteKind kind, const FormatChars& chars, IClipboard& clipboard) {
    std::string text;
    bool hasText = false;
    int code = GetClipboardText(clipboard, text, hasText);
    // Only a failed open ends the command here. When closing fails the text has already been read,
    // so it is pasted and the message follows.
    if (code == kClipboardCannotOpen) {
        ReportClipboardError(table.Messages(), code);
        return code;
    }
    if (hasText) PasteText(table, kind, chars, text);
    ReportClipboardError(table.Messages(), code);
    return code;
}

}  // namespace mirelo
