/*
 * Passes each request on to Table, which owns the hidden list and the row states.
 */
#include "engine/search/HiddenRecords.h"

#include "engine/table/Table.h"

namespace mirelo {

void ClearRowStates(Table& t) {
    t.DeselectAll();
    t.SetFocus(-1);
    t.SetSelectionMark(-1);
}

int RestoreHiddenRecords(Table& t) { return t.UnhideRecords(false); }

void DiscardHiddenRecords(Table& t) { t.DiscardHiddenRecords(); }

}  // namespace mirelo
