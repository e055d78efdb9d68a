/*
 * Keeps the Search dialog's values and enabled flags consistent after each event. The constructor
 * and the handlers first apply the ordinary rules and then, where needed, the regular
 * expression's, which override them. Clicks and field changes also copy the state to lastRead_,
 * from which Close takes its values, while Accept reads the current state. Sorted Search and
 * Anyway exclude each other.
 */
#include "engine/search/SearchDialogRules.h"

#include "engine/search/text/Regex.h"
#include "engine/table/Table.h"

namespace mirelo {

int ColumnSearchPresetPosition(const Table& t) {
    const int c = t.LastClickColumn();
    if (c < 0 || c >= t.ColumnCount()) return -1;
    return t.ColumnIndexToDisplayPosition(c);
}

SearchDialogRules::SearchDialogRules(const Table& t, const SearchSettings& stored, int presetFieldPosition) {
    SearchDialogState& s = state_;
    s.regex = stored.regex;
    s.utf8 = stored.utf8;
    s.maxTextLength = s.regex ? kMaxRegexText : kMaxSearchText;
    s.text = stored.text.substr(0, s.maxTextLength);
    s.fieldPosition = presetFieldPosition >= 0 ? presetFieldPosition : stored.fieldPosition;
    // The position equal to the column count is the all-fields entry and is kept: with 5 columns,
    // 5 stays and 6 becomes 0.
    if (s.fieldPosition < 0 || s.fieldPosition > t.ColumnCount()) s.fieldPosition = 0;
    s.caseSensitive = stored.caseSensitive;
    s.anyway = stored.anyway;
    s.mode = stored.mode;
    s.wholeWords = stored.wholeWords;
    s.sortedSearch = stored.sortedSearch;
    const int key = t.SortColumns()[0];
    // The sort key is a column index; it is converted because fieldPosition, which it is compared
    // with, counts in display order.
    s.sortKeyPosition = (key >= 0 && key < t.ColumnCount()) ? t.ColumnIndexToDisplayPosition(key) : -1;

    s.sortedEnabled = s.sortKeyPosition >= 0 && s.fieldPosition == s.sortKeyPosition;
    if (!s.sortedEnabled) s.sortedSearch = false;
    if (s.sortedSearch) {
        ApplySortedState();
    } else {
        s.anywayEnabled = true;
        s.wholeWordsEnabled = s.modeEnabled = s.anyway;
    }
    // Must come after the rules above, which would otherwise enable controls again that a regular
    // expression disables.
    ApplyRegexState();
    Check();
}

// Clears Sorted Search but only disables Anyway, the mode and Whole words; their values survive
// until the expression is switched off.
void SearchDialogRules::ApplyRegexState() {
    SearchDialogState& s = state_;
    if (!s.regex) return;
    s.sortedEnabled = false;
    s.sortedSearch = false;
    s.anywayEnabled = false;
    s.wholeWordsEnabled = false;
    s.modeEnabled = false;
}

void SearchDialogRules::Check() {
    SearchDialogState& s = state_;
    s.problem.clear();
    // Depends on text, case and encoding, so the setters for text and case run it again. Plain
    // text has no problem to report.
    if (s.regex) s.problem = CheckRegex(s.text, s.caseSensitive, s.utf8).Text();
    s.searchEnabled = s.problem.empty();
}

void SearchDialogRules::SetText(const std::string& text) {
    // No snapshot is taken, so text typed after the last click reaches Accept but not Close.
    state_.text = text.substr(0, state_.maxTextLength);
    Check();
}

void SearchDialogRules::SetCaseSensitive(bool on) {
    state_.caseSensitive = on;
    Check();
}

void SearchDialogRules::RegexClicked(bool on) {
    SearchDialogState& s = state_;
    s.regex = on;
    s.maxTextLength = on ? kMaxRegexText : kMaxSearchText;
    // Switching off cuts a 40-character expression to 20; switching on again does not bring the
    // rest back.
    s.text = s.text.substr(0, s.maxTextLength);
    if (on) {
        ApplyRegexState();
    } else {
        // Worked out afresh because ApplyRegexState cleared it. Sorted Search itself stays off
        // until it is clicked again.
        s.sortedEnabled = s.sortKeyPosition >= 0 && s.fieldPosition == s.sortKeyPosition && !s.anyway;
        s.anywayEnabled = true;
        s.wholeWordsEnabled = s.modeEnabled = s.anyway;
    }
    Check();
    Snapshot();
}

void SearchDialogRules::ApplySortedState() {
    SearchDialogState& s = state_;
    s.anywayEnabled = false;
    s.anyway = false;
    s.wholeWordsEnabled = false;
    s.modeEnabled = false;
    s.wholeWords = false;
}

void SearchDialogRules::Snapshot() { lastRead_ = state_; }

void SearchDialogRules::FieldChanged(int position) {
    SearchDialogState& s = state_;
    s.fieldPosition = position;
    s.sortedEnabled = s.sortKeyPosition >= 0 && position == s.sortKeyPosition && !s.anyway;
    // Moving off the sort key column drops Sorted Search, for example from position 2 to 3 when
    // the key is at 2.
    if (!s.sortedEnabled) s.sortedSearch = false;
    if (s.sortedSearch) {
        ApplySortedState();
    } else {
        s.anywayEnabled = s.wholeWordsEnabled = s.modeEnabled = true;
    }
    ApplyRegexState();
    Snapshot();
}

void SearchDialogRules::SortedClicked(bool on) {
    SearchDialogState& s = state_;
    if (!s.sortedEnabled || s.regex) return;
    s.sortedSearch = on;
    if (on)
        ApplySortedState();
    else
        s.anywayEnabled = s.wholeWordsEnabled = s.modeEnabled = true;
    Snapshot();
}

void SearchDialogRules::AnywayClicked(bool on) {
    SearchDialogState& s = state_;
    if (!s.anywayEnabled || s.regex) return;
    s.anyway = on;
    if (on) {
        // Sorted Search compares whole strings in sort order, which cannot find text in the middle
        // of a field.
        s.sortedEnabled = false;
        s.sortedSearch = false;
        s.wholeWordsEnabled = s.modeEnabled = true;
    } else {
        s.sortedEnabled = s.sortKeyPosition >= 0 && s.fieldPosition == s.sortKeyPosition;
        s.wholeWordsEnabled = s.modeEnabled = false;
        s.wholeWords = false;
    }
    Snapshot();
}

SearchSettings SearchDialogRules::Accept(const Table& t) const {
    const SearchDialogState& s = state_;
    SearchSettings out;
    out.text = s.text.substr(0, s.maxTextLength);
    out.fieldPosition = s.fieldPosition;
    out.column =
        s.fieldPosition >= t.ColumnCount() ? t.ColumnCount() : t.DisplayToColumnIndex(s.fieldPosition);
    out.caseSensitive = s.caseSensitive;
    out.anyway = s.anyway;
    out.mode = s.mode;
    out.wholeWords = s.wholeWords;
    out.sortedSearch = s.sortedSearch;
    out.regex = s.regex;
    out.utf8 = s.utf8;
    return out;
}

SearchSettings SearchDialogRules::Close(const SearchSettings& stored) const {
    // Starting from the stored settings keeps field, column and mode. Without a snapshot they come
    // back unchanged, even if text was typed.
    SearchSettings out = stored;
    if (lastRead_) {
        out.text = lastRead_->text.substr(0, lastRead_->maxTextLength);
        out.regex = lastRead_->regex;
        out.caseSensitive = lastRead_->caseSensitive;
        out.anyway = lastRead_->anyway;
        out.wholeWords = lastRead_->wholeWords;
        out.sortedSearch = lastRead_->sortedSearch;
    }
    return out;
}

}  // namespace mirelo
