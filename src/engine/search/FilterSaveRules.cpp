#include "search/FilterSaveRules.h"

#include "search/HeaderFilterState.h"
#include "search/HiddenRecords.h"
#include "table/Table.h"

namespace mirelo {

void DropFilterForSaveAs(Table& t, HeaderFilterState& state) {
    DiscardHiddenRecords(t);
    state.ClearTexts();
    state.filterBarToggled = false;
    t.SetFilterMode(0);
}

}  // namespace mirelo
