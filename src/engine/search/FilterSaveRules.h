#pragma once
// The filter's side of Save As while records are hidden (the save rules themselves,
// the refused Save and the question before Save As, live with the file saving).

namespace mirelo {

class Table;
struct HeaderFilterState;

// Once Save As has written only the visible records: the hidden records are gone,
// the header filter texts are cleared and filterMode is 0. The caller hides the
// filter bar if it was shown.
void DropFilterForSaveAs(Table& t, HeaderFilterState& state);

}  // namespace mirelo
