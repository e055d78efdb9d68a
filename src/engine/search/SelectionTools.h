#pragma once
// Goto Record, Next Selected Record, Invert Selection and Select All.
#include <string_view>

#include "engine/search/RowProgress.h"

namespace mirelo {

class Table;

// The number dialog's value: a signed decimal integer, blanks around it allowed;
// 0 for any other text (or one out of range).
int ParseRecordNumber(std::string_view text);

// Moves to record `number` (1-based). 0, or -1 (nothing happens) when out of range.
int GotoRecord(Table& t, int number);

// Focuses the first selected record after the focused one, wrapping to the top;
// the selection stays. The row, or -1 when nothing is selected.
int NextSelectedRecord(Table& t);

// Flips every record's selected state, then focuses the first selected record.
void InvertSelection(Table& t, const RowProgress& progress = {});

// Selects every record; the focus does not move.
void SelectAllRecords(Table& t);

}  // namespace mirelo
