#include "search/SearchDialogRules.h"

#include "table/Table.h"

namespace mirelo {

int ColumnSearchPresetPosition(const Table& t) {
    const int c = t.LastClickColumn();
    if (c < 0 || c >= t.ColumnCount()) return -1;
    return t.ColumnIndexToDisplayPosition(c);
}

SearchDialogRules::SearchDialogRules(const Table& t, const SearchSettings& stored, int presetFieldPosition) {
    SearchDialogState& s = state_;
    s.text = stored.text.substr(0, kMaxSearchText);
    s.fieldPosition = presetFieldPosition >= 0 ? presetFieldPosition : stored.fieldPosition;
    if (s.fieldPosition < 0 || s.fieldPosition > t.ColumnCount()) s.fieldPosition = 0;
    s.caseSensitive = stored.caseSensitive;
    s.anyway = stored.anyway;
    s.mode = stored.mode;
    s.wholeWords = stored.wholeWords;
    s.sortedSearch = stored.sortedSearch;
    const int key = t.SortColumns()[0];
    s.sortKeyPosition = (key >= 0 && key < t.ColumnCount()) ? t.ColumnIndexToDisplayPosition(key) : -1;

    s.sortedEnabled = s.sortKeyPosition >= 0 && s.fieldPosition == s.sortKeyPosition;
    if (!s.sortedEnabled) s.sortedSearch = false;
    if (s.sortedSearch) {
        ApplySortedState();
    } else {
        s.anywayEnabled = true;
        s.wholeWordsEnabled = s.modeEnabled = s.anyway;
    }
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
    if (!s.sortedEnabled) s.sortedSearch = false;
    if (s.sortedSearch) {
        ApplySortedState();
    } else {
        s.anywayEnabled = s.wholeWordsEnabled = s.modeEnabled = true;
    }
    Snapshot();
}

void SearchDialogRules::SortedClicked(bool on) {
    SearchDialogState& s = state_;
    if (!s.sortedEnabled) return;
    s.sortedSearch = on;
    if (on)
        ApplySortedState();
    else
        s.anywayEnabled = s.wholeWordsEnabled = s.modeEnabled = true;
    Snapshot();
}

void SearchDialogRules::AnywayClicked(bool on) {
    SearchDialogState& s = state_;
    if (!s.anywayEnabled) return;
    s.anyway = on;
    if (on) {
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
    out.text = s.text.substr(0, kMaxSearchText);
    out.fieldPosition = s.fieldPosition;
    out.column =
        s.fieldPosition >= t.ColumnCount() ? t.ColumnCount() : t.DisplayToColumnIndex(s.fieldPosition);
    out.caseSensitive = s.caseSensitive;
    out.anyway = s.anyway;
    out.mode = s.mode;
    out.wholeWords = s.wholeWords;
    out.sortedSearch = s.sortedSearch;
    return out;
}

SearchSettings SearchDialogRules::Close(const SearchSettings& stored) const {
    SearchSettings out = stored;
    if (lastRead_) {
        out.text = lastRead_->text.substr(0, kMaxSearchText);
        out.caseSensitive = lastRead_->caseSensitive;
        out.anyway = lastRead_->anyway;
        out.wholeWords = lastRead_->wholeWords;
        out.sortedSearch = lastRead_->sortedSearch;
    }
    return out;
}

}  // namespace mirelo
