#pragma once
// Saving while a filter hides records: Save is refused, Save As may go on after
// the user agrees to lose the hidden records.

namespace mirelo {

class Table;
struct HeaderFilterState;

// True (after "WARNING! Filter active. Close the filter!") when records are hidden.
bool SaveRefusedByFilter(Table& t);

// Before Save As asks for a file name: true when there is nothing hidden or the
// user answered Yes to "... Filtered data will be lost. Save anyway?".
bool ConfirmSaveAsWithFilter(Table& t);

// After Yes and a file name: frees the hidden records, switches the filter bar off
// (its texts cleared, when `state` is given) and sets filterMode to 0, so that
// only the visible records are written.
void DropFilterForSaveAs(Table& t, HeaderFilterState* state);

}  // namespace mirelo
