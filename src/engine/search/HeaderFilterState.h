#pragma once
// The header filter bar of one table view: a filter text per column index and the
// three options of the Filter Options dialog.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mirelo {

constexpr size_t kMaxFilterText = 127;  // read back through a 128-byte buffer
// Typing filters once it pauses this long, so the list answers as the user types;
// Enter and leaving the box filter at once.
constexpr int kFilterChangeDelayMs = 300;

struct FilterOptions {
    bool caseSensitive = false;
    bool anyway = false;     // anywhere in the field, not only at its start
    bool wholeWord = false;  // without Anyway: the whole field
    bool regex = false;      // the text is a regular expression that matches anywhere
    bool utf8 = true;        // the table's text encoding (no box: the view sets it)
};

struct HeaderFilterState {
    FilterOptions options;
    bool filterBarToggled = false;  // the bar was just switched: act on the last column's notice only

    // Texts by column index; a text is kept cut to 127 bytes.
    void SetText(int column, std::string_view text);
    std::string_view Text(int column) const;
    bool AnyText() const;
    void ClearTexts() { texts_.clear(); }
    // Column operations keep the texts with their columns (a new column has none).
    void InsertColumn(int column);
    void RemoveColumn(int column);

private:
    std::vector<std::string> texts_;
};

}  // namespace mirelo
