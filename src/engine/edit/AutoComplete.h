#pragma once
// Completion of a typed field value from the same column of the records above.
#include <optional>
#include <string>
#include <string_view>

#include "engine/table/Table.h"

namespace mirelo {

struct CompletionInput {
    std::string_view text;   // the whole text, the typed character already in it
    int selectionStart = 0;  // the selection after typing (start = end: the caret)
    int selectionEnd = 0;
    bool hasSelection = true;  // false: the control gave no selection information
    int recordIndex = -1;      // the record edited; -1 a new record
    int column = -1;           // column index
    bool caseSensitive = false;
};

struct Completion {
    bool completed = false;  // a candidate was taken
    std::string text;        // the control's text afterwards
    int selectionStart = 0;
    int selectionEnd = 0;
};

// Runs on every typed character except Backspace while completion is on. The
// candidates are the column's fields of the records above the edited one (all
// records for a new record; none for record 0); the first whose beginning equals
// the text is taken in its own letter case. With the caret at the end of the
// typed text the completed part comes out selected, so typing on replaces it.
// No value when nothing is to be done (record 0, empty text, no column).
std::optional<Completion> AutoComplete(const Table& table, const CompletionInput& in);

}  // namespace mirelo
