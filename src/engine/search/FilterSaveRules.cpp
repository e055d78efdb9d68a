#include "search/FilterSaveRules.h"

#include "app/Messages.h"
#include "app/Strings.h"
#include "search/ApplyHeaderFilter.h"
#include "search/HiddenRecords.h"
#include "table/Table.h"

namespace mirelo {

bool SaveRefusedByFilter(Table& t) {
    if (t.hiddenRecords.empty()) return false;
    ShowOk(t.Messages(), Str(S_FILTER_CLOSE_FIRST));
    return true;
}

bool ConfirmSaveAsWithFilter(Table& t) {
    if (t.hiddenRecords.empty()) return true;
    return t.Messages().Message(Str(S_FILTER_SAVE_ANYWAY), {}, MsgIcon::Question, MsgButtons::YesNo,
                                MsgAnswer::No) == MsgAnswer::Yes;
}

void DropFilterForSaveAs(Table& t, HeaderFilterState* state) {
    DiscardHiddenRecords(t);
    if (t.filterMode == 1) {
        if (state) {
            FilterCommand(t, *state);  // nothing is hidden any more: only the bar goes
        } else {
            t.filterMode = 0;
        }
    }
    t.filterMode = 0;
}

}  // namespace mirelo
