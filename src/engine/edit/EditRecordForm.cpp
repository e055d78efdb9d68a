/*
 * Moves field texts between a record and an editable copy of it. Load fills loaded_ and values in
 * display order, the caller changes values, and WriteBack maps each display position to its column
 * index before storing. Ok, Next and Previous write only when the two arrays differ, while Apply
 * writes regardless. A recordIndex_ of -1 marks a new record until WriteBack has appended it.
 */
#include "engine/edit/EditRecordForm.h"

#include <algorithm>

#include "engine/base/Strings.h"
#include "engine/edit/EditText.h"
#include "engine/edit/RecordOperations.h"
#include "engine/sort/SortState.h"

namespace mirelo {

// An index outside the table also becomes -1, so the form then starts as a new record.
EditRecordForm::EditRecordForm(Table& table, int recordIndex)
    : table_(table), recordIndex_(recordIndex < 0 || recordIndex >= table.RecordCount() ? -1 : recordIndex) {
    const size_t n = static_cast<size_t>(table_.ColumnCount());
    loaded_.assign(n, std::string());
    values.assign(n, std::string());
    sortedEnabled_ = table_.SortColumns()[0] != -1;
    sortedChecked = sortedEnabled_;
    Load();
    if (IsNewRecord())
        title_ = StrFormat("%s n. %d", Str(S_EDIT_NEW_RECORD), table_.RecordCount() + 1);
    else
        SetRecordTitle();
}

std::vector<std::string> EditRecordForm::Labels() const {
    std::vector<std::string> labels;
    for (int p = 0; p < table_.ColumnCount(); ++p)
        labels.emplace_back(TrimTrailingBlanks(table_.ColumnName(p)));
    return labels;
}

void EditRecordForm::SetRecordTitle() {
    title_ = StrFormat("%s n. %ld/%ld", Str(S_EDIT_RECORD), static_cast<long>(recordIndex_) + 1,
                       static_cast<long>(table_.RecordCount()));
}

void EditRecordForm::Load() {
    const int n = table_.ColumnCount();
    loaded_.assign(static_cast<size_t>(n), std::string());
    // For a new record loaded_ stays all empty and values is left alone apart from its size, so
    // typed text counts as modified.
    if (!IsNewRecord() && recordIndex_ < table_.RecordCount()) {
        const Record& r = table_.RecordAt(recordIndex_);
        for (int p = 0; p < n; ++p)
            loaded_[static_cast<size_t>(p)].assign(
                r.Field(static_cast<size_t>(table_.DisplayToColumnIndex(p))));
        values = loaded_;
    }
    values.resize(static_cast<size_t>(n));
}

bool EditRecordForm::IsModified() const {
    // A missing entry in values counts as empty text, so it is a change only where the loaded text
    // was not empty.
    for (size_t j = 0; j < loaded_.size(); ++j)
        if ((j < values.size() ? values[j] : std::string()) != loaded_[j]) return true;
    return false;
}

int EditRecordForm::WriteBack() {
    // The step name is chosen while recordIndex_ still tells new from existing; after the append
    // IsNewRecord() is false.
    Table::Step step(table_, Str(IsNewRecord() ? S_STEP_NEW_RECORD : S_STEP_EDIT_RECORD));
    const int n = table_.ColumnCount();
    // Indexed by column, not by display position. The views point into values, which must stay
    // unchanged until the table call returns; a column without a value keeps an empty view.
    std::vector<std::string_view> fields(static_cast<size_t>(n));
    for (int p = 0; p < n && static_cast<size_t>(p) < values.size(); ++p)
        fields[static_cast<size_t>(table_.DisplayToColumnIndex(p))] = values[static_cast<size_t>(p)];
    if (!IsNewRecord()) {
        if (recordIndex_ >= table_.RecordCount()) return -1;
        table_.SetFields(recordIndex_, fields);
    } else {
        const int at = table_.RecordCount();
        int result = table_.InsertRecord(at, fields);
        if (result < 0) {
            // No record came into being: stay on a new record, typing kept.
            ShowRecordNotAdded(table_, result);
            return result;
        }
        recordIndex_ = at;
        table_.DeselectAll();
        table_.SelectAndShow(recordIndex_, 0);
    }
    if (sortedEnabled_ && sortedChecked) ReSort(table_);
    return 0;
}

int EditRecordForm::FieldAfterArrow(int j, bool up) const {
    const int n = table_.ColumnCount();
    if (up) return j >= 1 ? j - 1 : j;
    // With 3 fields, Down from 1 gives 2 and Down from 2 stays at 2.
    return j <= n - 2 ? j + 1 : j;
}

int EditRecordForm::Ok() { return IsModified() ? WriteBack() : 0; }

int EditRecordForm::Apply() {
    int result = WriteBack();
    if (result < 0) return result;
    // Reloading makes loaded_ equal to values again, so a following Ok finds nothing to write; the
    // title changes from the new-record form to number and total.
    Load();
    SetRecordTitle();
    return 0;
}

int EditRecordForm::Next() {
    if (IsModified()) {
        int result = WriteBack();
        if (result < 0) return result;
    }
    // From an untouched new record (-1) the step leads to record 0; in an empty table -1 >= -1
    // holds and the form stays as it is.
    if (recordIndex_ >= table_.RecordCount() - 1) return 0;
    ++recordIndex_;
    Load();
    table_.DeselectAll();
    table_.SelectAndShow(recordIndex_, 0);
    SetRecordTitle();
    return 0;
}

int EditRecordForm::Previous() {
    if (IsModified()) {
        int result = WriteBack();
        if (result < 0) return result;
    }
    // Covers both the first record and an unwritten new one (-1).
    if (recordIndex_ <= 0) return 0;
    --recordIndex_;
    Load();
    table_.DeselectAll();
    table_.SelectAndShow(recordIndex_, 0);
    SetRecordTitle();
    return 0;
}

int LabelWidthReduction(const Table& table, int templateLabelWidth, const TextMeasure& measure) {
    int widest = 0;
    for (int p = 0; p < table.ColumnCount(); ++p) {
        std::string name = table.ColumnName(p);
        int w = measure ? measure(name)
                        : (table.textWidth ? table.textWidth(name) : static_cast<int>(name.size()) * 7);
        widest = std::max(widest, w);
    }
    // With a template width of 120 and a widest name of 80 this gives 35; with a widest name of
    // 118 the difference is -3 and the result 0.
    return std::max(0, templateLabelWidth - widest - 5);
}

}  // namespace mirelo
