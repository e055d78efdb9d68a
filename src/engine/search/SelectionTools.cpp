/*
 * Turns a typed record number into a row and moves the table's selection and focus. Record numbers
 * are 1-based and rows 0-based: GotoRecord takes a number, while NextSelectedRecord returns a row.
 * The functions keep no state of their own; it all lives in the Table.
 */
#include "engine/search/SelectionTools.h"

#include <climits>

#include "engine/table/Table.h"

namespace mirelo {

int ParseRecordNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    const size_t digits = i;
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Tested after each digit, so v stays far below the limit of long long however long the
        // text is.
        if (v > INT_MAX) return 0;
    }
    if (i == digits) return 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i != text.size()) return 0;
    return static_cast<int>(negative ? -v : v);
}

int GotoRecord(Table& t, int number) {
    if (number < 1 || number > t.RecordCount()) return -1;
    t.DeselectAll();
    t.SelectAndShow(number - 1, 0);
    return 0;
}

int NextSelectedRecord(Table& t) {
    const int n = t.RecordCount();
    if (t.SelectedCount() == 0) return -1;
    int found = -1;
    // With 5 rows, focus on row 3 and rows 1 and 3 selected, this loop tries row 4 and the next
    // one wraps to row 1. The wrap includes the focused row, so a sole selected row is found
    // again.
    for (int i = t.FocusedIndex() + 1; i < n && found < 0; ++i)
        if (t.IsSelected(i)) found = i;
    for (int i = 0; i < n && found < 0; ++i)
        if (t.IsSelected(i)) found = i;
    if (found >= 0) t.SelectAndShow(found, 0);
    return found;
}

void InvertSelection(Table& t, const RowProgress& progress) {
    const int n = t.RecordCount();
    int first = -1;
    for (int i = 0; i < n; ++i) {
        if (progress && i % kRowProgressInterval == 0) progress(i + 1);
        const bool on = !t.IsSelected(i);
        t.SetSelected(i, on);
        if (on && first < 0) first = i;
    }
    if (first >= 0) t.SelectAndShow(first, 0);
}

void SelectAllRecords(Table& t) { t.SelectAll(); }

}  // namespace mirelo
