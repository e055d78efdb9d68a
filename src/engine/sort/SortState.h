#pragma once
// The sort state of a table (three keys with kinds, one direction) and the
// operations that change it and reorder the records.
//
// Records move with their selected, focused and mark flags; a bulk reorder is
// bracketed by a view reset. After a sort the focused row is handed to the view
// (ITableObserver::ShowRow with scroll 0) and returned in SortOutcome.
#include <array>
#include <optional>

#include "engine/base/Messages.h"
#include "engine/sort/SortSpec.h"
#include "engine/table/Table.h"

namespace mirelo {

using SortKeys = std::array<int, 3>;  // column indexes, -1 = empty

enum class SortOp { Replace, Add, ChangeKind, Remove, Toggle };

struct SortOutcome {
    bool sorted = false;     // false: the request changed nothing and nothing was sorted
    bool cancelled = false;  // the user cancelled in the progress window: records and sort state as they were
    int shownRow = -1;       // the row handed to the view to make visible, -1 none
};

// Tables from this many records on show the progress window while they sort
// (with Cancel); tests may lower it.
size_t& SortProgressFrom();

// Sets the keys (nullopt: No Sort, all keys empty, kinds 1, ascending) and the
// direction: -1 descending, +1 ascending, 0 keep, except that giving the same
// key 1 again flips the direction. Keys not below the column count become
// empty. `kinds`, when given, replace the kinds of the keys. Marks the table
// modified and the header marks changed; fills `sortSpec`.
void ApplySortState(Table& table, std::optional<SortKeys> keys, int direction, SortSpec* sortSpec = nullptr,
                    const std::array<int, 3>* kinds = nullptr);

// The header image of a column: 0 none, 1 key 1 descending, 2 key 1 ascending,
// 3 key 2, 4 key 3.
int HeaderSortImage(const Table& table, int columnIndex);

// Where `column` is among the sort keys (0..2), or -1.
int SortKeyPosition(const Table& table, int column);
// The kind checked in the sort menu for `column`: its key's kind, None when it is no key.
int CheckedSortKind(const SortKeys& columns, const std::array<int, 3>& kinds, int column);

// The sort state as the comparator's parameter.
SortSpec CurrentSortSpec(const Table& table);

// Changes the keys by `op` and sorts. Add with no free key or with kind None
// does nothing at all.
SortOutcome ChangeSort(Table& table, SortOp op, int column, int kind, int direction);

// Sorts all records by `sortSpec` with CompareRecords (stable) without touching the
// sort state.
SortOutcome SortTable(Table& table, const SortSpec& sortSpec);

// Sorts again with the current state (marks the table modified).
SortOutcome ReSort(Table& table);
// ReSort when sort key 1 is set, leaving the modified flag as it was: after a filter,
// which changes what is shown, not the data.
void ReSortKeepingModified(Table& table);

// Clears the sort state and sorts by every column whose display position is
// flagged in exportColumnFlags, in column-index order, as text.
SortOutcome FullSort(Table& table, bool caseSensitive);

// Clears the sort state; the records keep their order.
void NoSort(Table& table);

// The "Sort Help" message box.
void ShowSortHelp(IMessages& messages);

}  // namespace mirelo
