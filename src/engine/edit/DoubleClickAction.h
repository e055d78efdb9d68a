#pragma once
// What a double click on a cell starts, chosen by the settings SubEdit (plain)
// and SubEdit2 (with Alt held); the preference lists show the texts in this order.
#include <string>
#include <vector>

namespace mirelo {

enum class CellAction {
    None = -1,
    EditRecord = 0,
    EditOnSite = 1,
    EditInWindow = 2,
    EditInList = 3,
    RunScript = 4
};

// A cell needs a row and a column (both 0 or more); a value outside 0..4 does nothing.
CellAction DoubleClickAction(int row, int column, bool altHeld, int subEdit, int subEdit2);

// "Edit Record", "Edit Field - on site", "Edit Field - in window", "Edit Field - in List",
// "Execute VBScript".
std::vector<std::string> CellActionTexts();

}  // namespace mirelo
