/*
 * Turns header clicks, menu commands and dialog choices into a change of sort keys and a sort.
 * Clicks and menu choices end in one ChangeSort call, while the dialog sets all three keys at once
 * through ApplySortState and then calls SortTable. The menu functions read the clicked row and
 * column from the table, so these must be set beforehand. Clicks or commands that don't apply
 * return an empty SortOutcome before anything is changed.
 */
#include "engine/sort/SortCommands.h"

#include <algorithm>

#include "engine/base/Strings.h"

namespace mirelo {
namespace {

bool IsColumn(const Table& table, int column) { return column >= 0 && column < table.ColumnCount(); }

// The direction that keeps the current one.
int KeptDirection(const Table& table) { return table.SortDescending() ? -1 : 1; }

}  // namespace

// The kind counts as well as the column: a Shift click on a key 1 sorted as Generic (1) asks for
// Auto (9), so it replaces the keys, ascending, instead of toggling.
SortOutcome HeaderClick(Table& table, int column, bool ctrl, bool shift) {
    if (!IsColumn(table, column)) return {};
    const int p = SortKeyPosition(table, column);
    const int kind = shift ? kSortAuto : kSortGeneric;
    const int d = KeptDirection(table);
    if (ctrl) {
        // Any key goes, whatever its kind; the other keys keep their direction.
        if (p >= 0) return ChangeSort(table, SortOp::Remove, column, kind, d);
        return ChangeSort(table, SortOp::Add, column, kind, d);  // ignored when three keys are in use
    }
    if (p == 0 && table.SortKinds()[0] == kind) return ChangeSort(table, SortOp::Toggle, column, kind, 0);
    return ChangeSort(table, SortOp::Replace, column, kind, 1);
}

bool SortMenuEnabled(const Table& table) {
    return table.LastClickRow() == -2 && IsColumn(table, table.LastClickColumn());
}

int SortMenuCheckedKind(const Table& table, int column) {
    return CheckedSortKind(table.SortColumns(), table.SortKinds(), column);
}

SortOutcome SortMenuChoice(Table& table, int command, bool sortMenuCtrl) {
    if (!SortMenuEnabled(table) || command < kCmdSortGeneric || command > kCmdSortNone) return {};
    const int c = table.LastClickColumn();
    // The range check above keeps this within 1..10: 32876 - 32873 gives 3, Numeric.
    const int kind = command - kSortMenuBase;
    const int p = SortKeyPosition(table, c);
    const int d = KeptDirection(table);
    if (kind == kSortNone) {
        if (p >= 0) return ChangeSort(table, SortOp::Remove, c, kind, d);
        return {};
    }
    // Test p first: cast to size_t, a negative p would index far outside the array.
    const bool sameKind = p >= 0 && table.SortKinds()[static_cast<size_t>(p)] == kind;
    if (sortMenuCtrl) {
        if (sameKind) return ChangeSort(table, SortOp::Toggle, c, kind, 0);
        // A key of another kind changes kind instead of being added twice.
        if (p >= 0) return ChangeSort(table, SortOp::ChangeKind, c, kind, d);
        return ChangeSort(table, SortOp::Add, c, kind, d);
    }
    // Same kind again: the direction turns round only when c was key 1.
    if (sameKind) return ChangeSort(table, SortOp::Replace, c, kind, 0);
    return ChangeSort(table, SortOp::Replace, c, kind, 1);
}

ExtendedSortChoice ExtendedSortInitial(const Table& table) {
    ExtendedSortChoice choice;
    const int n = table.ColumnCount();
    for (size_t k = 0; k < 3; ++k) {
        const int column = table.SortColumns()[k];
        if (IsColumn(table, column))
            choice.positions[k] = table.ColumnIndexToDisplayPosition(column);
        else
            choice.positions[k] = k == 0 ? 0 : n;
        // The dialog has no None entry, so a stored 10 shows as 9 and a 0 as 1.
        choice.kinds[k] = std::clamp(table.SortKinds()[k], 1, 9);
    }
    choice.reverse = table.SortDescending();
    return choice;
}

SortOutcome ExtendedSortAccept(Table& table, const ExtendedSortChoice& choice) {
    Table::Step step(table, Str(S_STEP_SORT));
    SortKeys keys{-1, -1, -1};
    std::array<int, 3> kinds{1, 1, 1};
    const int n = table.ColumnCount();
    for (size_t k = 0; k < 3; ++k) {
        const int pos = choice.positions[k];
        // Display positions follow the shown column order, but keys hold column indexes.
        keys[k] = (pos >= 0 && pos < n) ? table.DisplayToColumnIndex(pos) : -1;  // position n: "- NONE -"
        kinds[k] = std::clamp(choice.kinds[k], 1, 9);
    }
    SortSpec sortSpec;
    // Fills sortSpec from the new keys, so it must run before SortTable.
    ApplySortState(table, keys, choice.reverse ? -1 : 1, &sortSpec, &kinds);
    return SortTable(table, sortSpec);
}

bool FullSortEnabled(const Table& table) { return table.RecordCount() >= 1; }

SortOutcome FullSortCommand(Table& table, bool caseSensitive) {
    Table::Step step(table, Str(S_STEP_FULL_SORT));
    const int n = std::min(table.ColumnCount(), MAX_COLUMNS);
    // The flags must be set before FullSort, which compares by them.
    for (int i = 0; i < n; ++i) table.SetExportColumnFlag(i, true);
    return FullSort(table, caseSensitive);
}

}  // namespace mirelo
