#pragma once
// The user's ways to sort, as decisions the view hands the clicked column and the
// modifier keys to: header clicks, the "Sort" menu of the header's context menu,
// the Extended Sort dialog, and the Full Sort command.
#include <array>

#include "engine/sort/SortKind.h"
#include "engine/sort/SortState.h"
#include "engine/table/Table.h"

namespace mirelo {

// A click on the header of `column`. Ctrl adds or removes the column as a key;
// Shift sorts by Auto instead of Generic; a plain click on key 1 with the same
// kind turns the direction round, any other plain click sorts by that column
// alone, ascending.
SortOutcome HeaderClick(Table& table, int column, bool ctrl, bool shift);

// The sort-kind items (kCmdSortGeneric..kCmdSortNone) are enabled only when the
// context menu was opened on the header over a column.
bool SortMenuEnabled(const Table& table);
// The kind checked in the menu for `column`: its key's kind, or None.
int SortMenuCheckedKind(const Table& table, int column);
// A choice from the menu, for table.LastClickColumn(); `sortMenuCtrl` tells
// whether Ctrl was down when the menu opened. Does nothing while not enabled.
SortOutcome SortMenuChoice(Table& table, int command, bool sortMenuCtrl);

// What the Extended Sort dialog shows and returns: per key a display position
// (the "- NONE -" entry of keys 2 and 3 is the position ColumnCount()), a kind
// (list index + 1) and the Reverse box.
struct ExtendedSortChoice {
    std::array<int, 3> positions{0, 0, 0};
    std::array<int, 3> kinds{1, 1, 1};
    bool reverse = false;
};
ExtendedSortChoice ExtendedSortInitial(const Table& table);
// "Sort": stores the kinds, sets the keys and direction, sorts.
SortOutcome ExtendedSortAccept(Table& table, const ExtendedSortChoice& choice);

// "Full Sort" is enabled while the table has a record.
bool FullSortEnabled(const Table& table);
// Flags every column for the comparison, then sorts by all of them as text.
SortOutcome FullSortCommand(Table& table, bool caseSensitive = false);

}  // namespace mirelo
