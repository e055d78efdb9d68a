#pragma once
// The texts of the frame's status panes for the active table.
#include <string>

#include "engine/base/FormatChars.h"

namespace mirelo {

class Table;

struct StatusPaneTexts {
    std::string modified;  // pane 104
    std::string position;  // pane 61204
    std::string selected;  // pane 102
    std::string format;    // pane 103
};

// "*" or " ".
std::string ModifiedPaneText(bool modified);
// "%d/%d": focused row (1-based, 0 without focus) and rows; " - %d" with the total of
// shown and hidden records when the filter hides some.
std::string PositionPaneText(int focused, int rows, int hidden);
std::string SelectedPaneText(int selected);  // " Sel: %u"
// " %c %c %c %d": delimiters, quote (a blank when none), save variant + 1 (0 without a document).
std::string FormatPaneText(const FormatChars& chars, int saveVariantPlusOne);

// All four panes; `table` null when no table view is active.
StatusPaneTexts StatusPanesFor(const Table* table, const FormatChars& chars);

}  // namespace mirelo
