/*
 * Carries out the record commands on a Table and reports through its message service. Commands
 * that ask a question change nothing unless the answer is Yes. Those that add or move a record
 * reduce the selection to the affected one, while clearing and uniform setting leave the selection
 * alone. Rows are list positions; columns are column indexes, converted to display positions only
 * to look up a name.
 */
#include "engine/edit/RecordOperations.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "engine/base/Strings.h"
#include "engine/sort/SortState.h"

namespace mirelo {

void ShowRecordNotAdded(Table& table, int result) {
    ShowOk(table.Messages(), StrFormat("%s %s %d", Str(S_RECORD_NOT_ADDED), Str(S_ERROR), result));
}

// A single record goes through InsertRecord, which gives its own error code. Larger counts are
// built here in batches, where running out of memory gives -1.
int AddEmptyRecords(Table& table, int n) {
    Table::Step step(table);
    if (n <= 0) return 1;
    const int k = table.RecordCount();
    const std::vector<std::string_view> empty(static_cast<size_t>(table.ColumnCount()));
    int result = 0;
    if (n == 1) {
        result = table.InsertRecord(k, empty);
        if (result < 0) ShowRecordNotAdded(table, result);
    } else {
        // Many records go in as batches: one notification each instead of one per
        // row. They all borrow one shared array of empty fields, so a million empty
        // records cost a few bytes each until they are edited.
        constexpr int kBatch = 65536;
        // Static because the borrowed records still point at it after this function returns.
        static const char kNoBytes = 0;
        std::shared_ptr<std::vector<uint16_t>> ends;
        try {
            // All offsets are zero, so every field is empty, and one array serves all the records.
            ends = std::make_shared<std::vector<uint16_t>>(empty.size() + 1, uint16_t{0});
            // The records hold only the raw pointer from ends->data(), so the table must share
            // ownership of the array.
            table.KeepAlive(ends);
            // One growth for all batches, not one reallocation per batch.
            table.ReserveRecords(static_cast<size_t>(k) + static_cast<size_t>(n));
        } catch (const std::exception&) {  // bad_alloc, or a size past what a vector holds
            result = -1;
        }
        // With n = 150000 the batches are 65536, 65536 and 18928 records. If the preparation above
        // failed, the loop does not run at all.
        for (int done = 0; done < n && result == 0;) {
            std::vector<Record> batch;
            try {
                const int size = std::min(kBatch, n - done);
                batch.reserve(static_cast<size_t>(size));
                for (int i = 0; i < size; ++i)
                    batch.push_back(Record::Borrowed(&kNoBytes, ends->data(),
                                                     static_cast<uint32_t>(empty.size()), false));
            } catch (const std::bad_alloc&) {
                // If the batch cannot be reserved it stays empty, the loop ends after this pass,
                // and the batches already appended remain in the table.
                result = -1;
            }
            done += static_cast<int>(batch.size());
            table.AppendRecords(std::move(batch));
        }
        if (result < 0) {
            ShowOk(table.Messages(), std::string(Str(S_MEMORY_ERROR)) + " " +
                                         StrFormat(Str(S_RECORD_D_NOT_ADDED), table.RecordCount()));
            ShowRecordNotAdded(table, result);
        }
    }
    table.DeselectAll();
    table.SelectAndShow(k, 0);
    return result;
}

NumberPrompt AppendRecordsPrompt() { return {Str(S_APPEND_RECORDS), Str(S_RECORDS_LABEL), "1"}; }

// Reads blanks, one optional sign, then digits up to the first other character: " 12abc" gives 12,
// "-5" gives -5, "abc" gives 0.
int ParseRecordCount(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Capping after each digit also keeps v small enough that the next multiplication by 10
        // cannot overflow long long.
        if (v > INT_MAX) v = INT_MAX;  // a count past int stops at its end, not wraps round
    }
    return static_cast<int>(negative ? -v : v);
}

// A declined prompt and a count of 0 or less both return 1 before the table is touched.
int AppendRecordsFromPrompt(Table& table, bool accepted, std::string_view text) {
    if (!accepted) return 1;
    int n = ParseRecordCount(text);
    if (n <= 0) return 1;
    return AddEmptyRecords(table, n);
}

int DuplicateRecord(Table& table) {
    Table::Step step(table, Str(S_STEP_DUPLICATE_RECORD));
    const int f = table.FocusedIndex();
    if (f < 0) return 1;
    // InsertRecord takes over the record it is given, so it gets a clone and the focused record
    // stays whole.
    Record copy = table.RecordAt(f).Clone();
    int result = table.InsertRecord(f + 1, std::move(copy));
    if (result < 0) {
        ShowRecordNotAdded(table, result);
        return result;
    }
    table.DeselectAll();
    table.SelectAndShow(f + 1, 0);
    return 0;
}

std::string DeleteQuestion(int selectedCount) {
    return StrFormat("%s %d %s ?", Str(S_DELETE), selectedCount, Str(S_RECORDS));
}

int DeleteRecords(Table& table) {
    // No is the preset answer here, unlike in UniformFields, where it is Yes.
    MsgAnswer a = table.Messages().Message(DeleteQuestion(table.SelectedCount()), Str(S_DELETE),
                                           MsgIcon::Warning, MsgButtons::YesNo, MsgAnswer::No);
    if (a != MsgAnswer::Yes) return 1;
    const int first = table.RemoveSelectedRecords();
    if (first >= 0 && table.RecordCount() > 0)
        table.SelectAndShow(std::min(first, table.RecordCount() - 1), 0);
    return 0;
}

int ClearRecords(Table& table) {
    Table::Step step(table, Str(S_STEP_CLEAR_RECORDS));
    // One empty view per column, reused for every selected row.
    const std::vector<std::string_view> empty(static_cast<size_t>(table.ColumnCount()));
    for (int i : table.SelectedIndices()) table.SetFields(i, empty);
    return 0;
}

namespace {

// The step is -1 or +1. Without a focused record, or at the edge of the list, nothing is swapped
// and the sort stays as it was.
int MoveRecord(Table& table, int step) {
    Table::Step moved(table, Str(S_STEP_MOVE_RECORD));
    const int f = table.FocusedIndex();
    const int to = f + step;
    if (f < 0 || to < 0 || to >= table.RecordCount()) return 1;
    table.SwapRecords(f, to);
    table.DeselectAll();
    table.SelectAndShow(to, 0);
    // An order made by hand no longer follows the sort keys, so the sort ends, but only after a
    // real swap.
    ApplySortState(table, std::nullopt, 0);
    return 0;
}

}  // namespace

int MoveRecordUp(Table& table) { return MoveRecord(table, -1); }
int MoveRecordDown(Table& table) { return MoveRecord(table, +1); }

namespace {

// Must hold before RecordAt and Field are called with the last click position, since the callers
// do no other range check.
bool CurrentCellValid(const Table& t) {
    return t.LastClickRow() >= 0 && t.LastClickRow() < t.RecordCount() && t.LastClickColumn() >= 0 &&
           t.LastClickColumn() < t.ColumnCount();
}

}  // namespace

std::string UniformFieldsQuestion(const Table& table) {
    if (!CurrentCellValid(table)) return {};
    // ColumnName expects a display position, whereas the last click is kept as a column index.
    std::string name = table.ColumnName(table.ColumnIndexToDisplayPosition(table.LastClickColumn()));
    // The field may be hundreds of MB: the question shows its beginning.
    std::string value(ShownInMessage(
        table.RecordAt(table.LastClickRow()).Field(static_cast<size_t>(table.LastClickColumn()))));
    return StrFormat(Str(S_CONFIRM_UNIFORM), name.c_str(), value.c_str());
}

int UniformFields(Table& table) {
    Table::Step step(table, Str(S_STEP_UNIFORM_FIELDS));
    if (!CurrentCellValid(table)) return 1;
    MsgAnswer a = table.Messages().Message(UniformFieldsQuestion(table), {}, MsgIcon::Question,
                                           MsgButtons::YesNo, MsgAnswer::Yes);
    if (a != MsgAnswer::Yes) return 1;
    const int column = table.LastClickColumn();
    // A copy: the cell's own record may be among those changed.
    const std::string value(table.RecordAt(table.LastClickRow()).Field(static_cast<size_t>(column)));
    for (int i : table.SelectedIndices()) table.SetField(i, column, value);
    return 0;
}

}  // namespace mirelo
