#include "engine/sort/SortState.h"

#include <cstdint>
#include <exception>

#include "engine/base/Progress.h"
#include "engine/base/Strings.h"
#include "engine/sort/CompareRecords.h"
#include "engine/sort/SortKind.h"
#include "engine/sort/SortOrder.h"

namespace mirelo {
namespace {

int StoredKind(int kind) { return (kind >= 1 && kind <= 9) ? kind : 1; }

bool IsIdentity(const std::vector<uint32_t>& order) {
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] != i) return false;
    return true;
}

SortOutcome Shown(Table& table, int showRow);

// Moves the records into `order` and hands the focused row (or `showRow` when
// given) to the view.
SortOutcome Reorder(Table& table, std::vector<uint32_t>&& order, int showRow = -2) {
    if (!order.empty() && !IsIdentity(order)) {
        // Handed over: the undo history keeps the order's memory.
        if (!table.PermuteRecords(std::move(order))) {
            ShowError(table.Messages(), Str(S_MEMORY_ERROR));
            return {};
        }
    }
    return Shown(table, showRow);
}

SortOutcome Shown(Table& table, int showRow) {
    SortOutcome out;
    out.sorted = true;
    out.shownRow = showRow == -2 ? table.FocusedIndex() : showRow;
    if (out.shownRow >= table.RecordCount()) out.shownRow = -1;
    if (out.shownRow >= 0) table.ShowRow(out.shownRow, 0);
    return out;
}

enum class Computed { Done, Failed, Cancelled };

// Computes an order, with the progress window (and its Cancel) for a large
// table; when memory runs out or the user cancels, the records stay as they are.
template <class F>
Computed ComputeOrder(Table& table, std::vector<uint32_t>& order, F&& compute) {
    Progress progress(table.RecordCount() >= 0 &&
                              static_cast<size_t>(table.RecordCount()) >= SortProgressFrom()
                          ? table.ProgressSink()
                          : nullptr);
    progress.Begin(0);  // no count of the work: a busy bar
    try {
        // The order is computed aside: its serial passes take seconds on a table
        // of tens of millions, and the window must repaint and take a Cancel.
        order = RunAside(progress, compute);
        // A Cancel pressed while the order was computed counts, even when the
        // last check inside had passed already.
        if (progress.Cancelled()) throw SortCancelled{};
        return Computed::Done;
    } catch (const SortCancelled&) {
        order.clear();
        return Computed::Cancelled;
    } catch (const std::exception&) {
        order.clear();
        progress.Finish();
        ShowError(table.Messages(), Str(S_MEMORY_ERROR));
        return Computed::Failed;
    }
}

SortOutcome CancelledOutcome() {
    SortOutcome out;
    out.cancelled = true;
    return out;
}

// The state ApplySortState would set, without setting it.
SortingState PlannedSortState(const Table& table, std::optional<SortKeys> keys, int direction,
                              const std::array<int, 3>* kinds) {
    SortingState next = table.Sorting();
    if (keys) {
        if ((*keys)[0] == next.columns[0]) next.descending = !next.descending;
        next.columns = *keys;
        if (kinds) next.kinds = *kinds;
    } else {
        next = SortingState{};
    }
    if (direction != 0) next.descending = direction < 0;
    // As the table stores it: columns outside the table become -1, unknown kinds 1.
    for (size_t k = 0; k < 3; ++k) {
        if (next.columns[k] < 0 || next.columns[k] >= table.ColumnCount()) next.columns[k] = -1;
        if (next.kinds[k] < 1 || next.kinds[k] > 9) next.kinds[k] = 1;
    }
    return next;
}

SortSpec SpecOf(const SortingState& state) {
    SortSpec sortSpec;
    for (size_t k = 0; k < 3; ++k) {
        sortSpec.columns[k] = static_cast<int16_t>(state.columns[k]);
        sortSpec.kinds[k] = static_cast<int16_t>(state.kinds[k]);
    }
    sortSpec.descending = state.descending ? 1 : 0;
    return sortSpec;
}

// Sorts by `next` and only then stores it: a cancelled or failed sort leaves the
// sort state as it was.
SortOutcome SortInto(Table& table, const SortingState& next) {
    std::vector<uint32_t> order;
    switch (ComputeOrder(table, order, [&] { return SortOrder(table.Records(), SpecOf(next)); })) {
        case Computed::Cancelled:
            return CancelledOutcome();
        case Computed::Failed:
            table.SetSorting(next);
            return {};
        case Computed::Done:
            break;
    }
    table.SetSorting(next);
    return Reorder(table, std::move(order));
}

}  // namespace

size_t& SortProgressFrom() {
    static size_t from = size_t{1} << 19;
    return from;
}

SortOutcome SortTable(Table& table, const SortSpec& sortSpec) {
    std::vector<uint32_t> order;
    switch (ComputeOrder(table, order, [&] { return SortOrder(table.Records(), sortSpec); })) {
        case Computed::Cancelled:
            return CancelledOutcome();
        case Computed::Failed:
            return {};
        case Computed::Done:
            break;
    }
    return Reorder(table, std::move(order));
}

void ApplySortState(Table& table, std::optional<SortKeys> keys, int direction, SortSpec* sortSpec,
                    const std::array<int, 3>* kinds) {
    table.SetSorting(PlannedSortState(table, keys, direction, kinds));
    if (sortSpec) *sortSpec = CurrentSortSpec(table);
}

SortSpec CurrentSortSpec(const Table& table) {
    SortSpec sortSpec;
    for (size_t k = 0; k < 3; ++k) {
        sortSpec.columns[k] = static_cast<int16_t>(table.SortColumns()[k]);
        sortSpec.kinds[k] = static_cast<int16_t>(table.SortKinds()[k]);
    }
    sortSpec.descending = table.SortDescending() ? 1 : 0;
    return sortSpec;
}

int HeaderSortImage(const Table& table, int columnIndex) {
    if (columnIndex < 0) return 0;
    if (table.SortColumns()[0] == columnIndex) return table.SortDescending() ? 1 : 2;
    if (table.SortColumns()[1] == columnIndex) return 3;
    if (table.SortColumns()[2] == columnIndex) return 4;
    return 0;
}

int SortKeyPosition(const Table& table, int column) {
    if (column < 0) return -1;
    for (int k = 0; k < 3; ++k)
        if (table.SortColumns()[static_cast<size_t>(k)] == column) return k;
    return -1;
}

void ReSortKeepingModified(Table& t) {
    if (t.SortColumns()[0] < 0) return;
    Table::LayoutScope layout(t);
    ReSort(t);
}

int CheckedSortKind(const SortKeys& columns, const std::array<int, 3>& kinds, int column) {
    if (column < 0) return kSortNone;
    for (size_t k = 0; k < columns.size(); ++k)
        if (columns[k] == column) return kinds[k];
    return kSortNone;
}

SortOutcome ChangeSort(Table& table, SortOp op, int column, int kind, int direction) {
    Table::Step step(table, Str(S_STEP_SORT));
    SortKeys keys = table.SortColumns();
    std::array<int, 3> kinds = table.SortKinds();
    const int p = SortKeyPosition(table, column);
    int f = -1;
    for (int k = 0; k < 3 && f < 0; ++k)
        if (keys[static_cast<size_t>(k)] < 0) f = k;

    switch (op) {
        case SortOp::Replace:
            keys = {column, -1, -1};
            kinds = {StoredKind(kind), 1, 1};
            break;
        case SortOp::Add:
            if (f < 0 || kind == kSortNone) return {};
            keys[static_cast<size_t>(f)] = column;
            kinds[static_cast<size_t>(f)] = StoredKind(kind);
            break;
        case SortOp::ChangeKind:
            if (p >= 0) kinds[static_cast<size_t>(p)] = StoredKind(kind);
            break;
        case SortOp::Remove:
            if (p >= 0) {
                for (int k = p; k < 2; ++k) {
                    keys[static_cast<size_t>(k)] = keys[static_cast<size_t>(k) + 1];
                    kinds[static_cast<size_t>(k)] = kinds[static_cast<size_t>(k) + 1];
                }
                keys[2] = -1;
                kinds[2] = 1;
            }
            break;
        case SortOp::Toggle:
            break;
    }
    return SortInto(table, PlannedSortState(table, keys, direction, &kinds));
}

SortOutcome ReSort(Table& table) {
    Table::Step step(table, Str(S_STEP_RESORT));
    return SortInto(table,
                    PlannedSortState(table, table.SortColumns(), table.SortDescending() ? -1 : 1, nullptr));
}

SortOutcome FullSort(Table& table, bool caseSensitive) {
    Table::Step step(table, Str(S_STEP_FULL_SORT));
    std::vector<bool> flags = MaskedColumnFlags(table, table.ExportColumnFlags());
    std::vector<int> columns;
    for (int c = 0; c < table.ColumnCount(); ++c)
        if (flags[static_cast<size_t>(c)]) columns.push_back(c);
    // The row at list index 1 comes into view, and the first record above it
    // (from further down the list, showing index 1 alone would put it at the top).
    const int show = table.RecordCount() > 1 ? 1 : (table.RecordCount() == 1 ? 0 : -1);
    std::vector<uint32_t> order;
    switch (ComputeOrder(table, order,
                         [&] { return MaskedSortOrder(table.Records(), columns, caseSensitive); })) {
        case Computed::Cancelled:
            return CancelledOutcome();
        case Computed::Failed:
            ApplySortState(table, std::nullopt, 0);
            return {};
        case Computed::Done:
            break;
    }
    ApplySortState(table, std::nullopt, 0);
    SortOutcome out = Reorder(table, std::move(order), show);
    if (out.shownRow > 0) table.ShowRow(0, 0);
    return out;
}

void NoSort(Table& table) {
    Table::Step step(table, Str(S_STEP_NO_SORT));
    ApplySortState(table, std::nullopt, 0);
}

void ShowSortHelp(IMessages& messages) {
    messages.Message(Str(S_SORT_HELP_TEXT), Str(S_SORT_HELP_CAPTION), MsgIcon::Information, MsgButtons::Ok,
                     MsgAnswer::Ok);
}

}  // namespace mirelo
