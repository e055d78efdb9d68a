#pragma once
// The enabling rules of the Search dialog as plain state, so the dialog only
// mirrors what this says after each event.
#include <optional>
#include <string>

#include "engine/search/SearchSettings.h"

namespace mirelo {

class Table;

struct SearchDialogState {
    // What the controls show.
    std::string text;
    int fieldPosition = 0;
    bool caseSensitive = false;
    bool anyway = false;
    MatchMode mode = MatchMode::WholePhrase;
    bool wholeWords = false;
    bool sortedSearch = false;
    bool regex = false;
    // Which controls take input.
    bool sortedEnabled = false;
    bool anywayEnabled = true;
    bool wholeWordsEnabled = false;
    bool modeEnabled = false;
    // "Search" is disabled while the regular expression is in error; the problem
    // is shown under the text box.
    bool searchEnabled = true;
    std::string problem;
    size_t maxTextLength = kMaxSearchText;
    bool utf8 = true;
    // Display position of the column of sort key 1, -1 without a key.
    int sortKeyPosition = -1;
};

// The column menu's "Search...": the display position of the column it was opened
// on (lastClickColumn), or -1 when it was not opened on a column.
int ColumnSearchPresetPosition(const Table& t);

class SearchDialogRules {
public:
    // Opens on the stored settings; `fieldPosition` >= 0 presets the field (the
    // column context menu's "Search...").
    SearchDialogRules(const Table& t, const SearchSettings& stored, int presetFieldPosition = -1);

    const SearchDialogState& state() const { return state_; }
    // The text box and Case sensitive are free; the GUI passes them with each event
    // (and with each edit, so that an expression is checked as it is typed).
    void SetText(const std::string& text);
    void SetCaseSensitive(bool on);
    void SetMode(MatchMode m) { state_.mode = m; }

    void FieldChanged(int position);
    void SortedClicked(bool on);
    void AnywayClicked(bool on);
    // "Regular expression": the text matches anywhere, so Sorted Search, Anyway,
    // the mode and Whole words take no input while it is on.
    void RegexClicked(bool on);

    // "Search": every setting stored (field through the header order).
    SearchSettings Accept(const Table& t) const;
    // "Close": field and mode stay as they were; text and check boxes take what the
    // dialog last read (at the last click or field change), if it read any.
    SearchSettings Close(const SearchSettings& stored) const;

private:
    void ApplySortedState();
    void ApplyRegexState();
    void Check();
    void Snapshot();
    SearchDialogState state_;
    std::optional<SearchDialogState> lastRead_;
};

}  // namespace mirelo
