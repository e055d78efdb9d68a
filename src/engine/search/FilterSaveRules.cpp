/*
 * Ends filtering without bringing records back: the hidden ones are discarded, then texts, toggle
 * flag and mode are reset.
 */
#include "engine/search/FilterSaveRules.h"

#include "engine/search/HeaderFilterState.h"
#include "engine/search/HiddenRecords.h"
#include "engine/table/Table.h"

namespace mirelo {

void DropFilterForSaveAs(Table& t, HeaderFilterState& state) {
    DiscardHiddenRecords(t);
    state.ClearTexts();
    state.filterBarToggled = false;
    t.SetFilterMode(0);
}

}  // namespace mirelo
