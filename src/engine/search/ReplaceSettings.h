#pragma once
// What the Replace dialog holds: one set for the whole application, shown again at
// each opening until the program ends.
#include <string>

namespace mirelo {

class Table;

struct ReplaceSettings {
    std::string search;
    std::string replacement;
    int fieldPosition = 0;       // list position; the column count (or beyond) means all fields
    bool caseSensitive = false;  // ignored with patterns
    bool wholeWord = false;      // ignored with patterns
    bool usePattern = false;
    bool regex = false;            // the search text is a regular expression; $1, ${name} in the replacement
    bool utf8 = true;              // the table's text encoding, set by the view before each run
    bool markedBlockOnly = false;  // set anew at each opening
};

// The column a run works on: the column index at the chosen display position, or
// the column count for all columns.
int ReplaceColumn(const Table& t, const ReplaceSettings& s);

// "Marked block only" as the dialog opens: checked exactly when more than one
// record is selected.
bool MarkedBlockDefault(const Table& t);

// Accepting the dialog: an invalid pattern shows "Pattern not valid.", a regular
// expression or replacement in error shows what is wrong, and an empty search text
// stays silently; true when the run may start.
bool AcceptReplaceDialog(const ReplaceSettings& s, class IMessages& m);

}  // namespace mirelo
