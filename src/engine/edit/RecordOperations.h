#pragma once
// The commands that add, copy, remove, empty, reorder and bulk-set whole records.
// Each returns 0 when it ran, 1 when it did nothing (declined, nothing to act on),
// or the negative result of InsertRecord after its message.
#include <string>
#include <string_view>

#include "engine/table/Table.h"

namespace mirelo {

// Adds n empty records at the end and selects the first of them (Add Record: n = 1).
int AddEmptyRecords(Table& table, int n);

// The Append Records prompt: caption, label and initial text of the number dialog.
struct NumberPrompt {
    std::string caption;
    std::string label;
    std::string initialText;
};
NumberPrompt AppendRecordsPrompt();
// The entry as a signed decimal integer: leading digits count, anything else reads 0.
int ParseRecordCount(std::string_view text);
// After the prompt: only OK with a number above 0 adds records.
int AppendRecordsFromPrompt(Table& table, bool accepted, std::string_view text);

// Inserts a copy of the focused record right after it.
int DuplicateRecord(Table& table);

// "Delete 3 Record(s) ?"
std::string DeleteQuestion(int selectedCount);
// Asks, then removes every selected record.
int DeleteRecords(Table& table);

// Empties every field of the selected records; they stay in place and selected.
int ClearRecords(Table& table);

// Swaps the focused record with its neighbour and ends the sort.
int MoveRecordUp(Table& table);
int MoveRecordDown(Table& table);

// "Confirm Uniform Column 'N' to: 'V'" for the current cell.
std::string UniformFieldsQuestion(const Table& table);
// Asks, then copies the current cell's value into its column of every selected record.
int UniformFields(Table& table);

// The "Record not added. Error -2" box shown by the callers of InsertRecord.
void ShowRecordNotAdded(Table& table, int result);

}  // namespace mirelo
