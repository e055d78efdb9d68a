/*
 * Maps a cell, the Alt state and two settings to an action, and lists the action texts in the
 * order of the enum values.
 */
#include "engine/edit/DoubleClickAction.h"

#include "engine/base/Strings.h"

namespace mirelo {

CellAction DoubleClickAction(int row, int column, bool altHeld, int subEdit, int subEdit2) {
    if (row < 0 || column < 0) return CellAction::None;
    int v = altHeld ? subEdit2 : subEdit;
    // Keeps the cast within the enum: 4 gives RunScript, 5 gives None.
    if (v < 0 || v > 4) return CellAction::None;
    return static_cast<CellAction>(v);
}

std::vector<std::string> CellActionTexts() {
    return {Str(S_EDIT_RECORD_ACTION), Str(S_EDIT_FIELD_ON_SITE), Str(S_EDIT_FIELD_IN_WINDOW),
            Str(S_EDIT_FIELD_IN_LIST), Str(S_EXECUTE_VBSCRIPT)};
}

}  // namespace mirelo
