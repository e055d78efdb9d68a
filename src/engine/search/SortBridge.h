#pragma once
// The sort calls that search and filters make, in one place.

namespace mirelo {

class Table;

// Sorts again with the current sort state when sort key 1 is set, leaving the
// modified flag as it was (a filter changes what is shown, not the data).
void ReSortKeepingModified(Table& t);

}  // namespace mirelo
