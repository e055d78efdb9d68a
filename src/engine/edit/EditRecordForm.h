#pragma once
// The record form behind the edit record dialog: one value per column in display
// order, loaded from a record or empty for a new one, written back on Apply, OK,
// Next and Previous. The dialog shows `values` in its field edits and copies the
// user's typing back into them before calling a button.
#include <string>
#include <string_view>
#include <vector>

#include "engine/edit/ColumnWidths.h"
#include "engine/table/Table.h"

namespace mirelo {

class EditRecordForm {
public:
    // recordIndex -1: a new record, appended when it is written.
    EditRecordForm(Table& table, int recordIndex);

    int RecordIndex() const { return recordIndex_; }
    bool IsNewRecord() const { return recordIndex_ < 0; }
    const std::string& Title() const { return title_; }
    // Labels in display order: the column names less their trailing blanks.
    std::vector<std::string> Labels() const;
    // The "Sorted" box: enabled (and checked at start) only while sort key 1 is in use.
    bool SortedEnabled() const { return sortedEnabled_; }
    bool sortedChecked = false;

    // The texts of the field edits, entry j for display position j.
    std::vector<std::string> values;
    const std::vector<std::string>& LoadedValues() const { return loaded_; }
    // Any field edit differs from what it was loaded with (exact bytes).
    bool IsModified() const;

    // Writes the field edits into the record (or appends the new record). 0, or
    // the negative InsertRecord result after the "Record not added." message; the
    // form then stays on a new record with the typed values.
    int WriteBack();

    // The field edit that gets the focus after Up (or Down) in field edit j; j
    // itself on the first field for Up and on the last for Down.
    int FieldAfterArrow(int j, bool up) const;

    // The buttons. Ok returns the WriteBack result (0 when nothing was pending).
    int Ok();
    int Apply();
    int Next();
    int Previous();

private:
    void Load();
    void SetRecordTitle();

    Table& table_;
    int recordIndex_;
    bool sortedEnabled_ = false;
    std::vector<std::string> loaded_;
    std::string title_;
};

// How far the label column can shrink: the template label width less the widest
// column name (as stored, trailing blanks included) less 5; 0 when that is not positive.
int LabelWidthReduction(const Table& table, int templateLabelWidth, const TextMeasure& measure);

}  // namespace mirelo
