#pragma once
// "Select Duplicated Records...": the table is sorted by the chosen columns, then in
// each group of equal records every member after the first is selected.
#include <vector>

namespace mirelo {

class Table;

enum class DuplicatesDialogResult { Ok, Cancel, StayOpen };

// "Select" in the duplicates dialog: stores Case Sensitive and the field choice
// (`chosen` by display position into exportColumnFlags); no field chosen closes as
// cancelled; otherwise "Perform a Re-Sort?" decides between going on and staying.
DuplicatesDialogResult AcceptDuplicatesDialog(Table& t, const std::vector<bool>& chosen, bool caseSensitive,
                                              bool& duplicateCaseSensitive);

// After the dialog's OK. Returns how many records were selected.
int SelectDuplicates(Table& t, bool caseSensitive);

// The duplicate pass alone, on the order as it stands: compares each record with
// the first of its group on the chosen columns and selects it when equal.
int SelectSortedDuplicates(Table& t, bool caseSensitive);

}  // namespace mirelo
