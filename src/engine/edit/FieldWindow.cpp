/*
 * Edits one cell through a text copy. Load puts the stored field into old_ and text, the caller
 * changes text, and Save stores its flattened form only when that differs from old_. The stepping
 * methods save, move row_ or column_, then load the new cell. column_ is a column index, so steps
 * in display order convert it to a position and back.
 */
#include "engine/edit/FieldWindow.h"

#include "engine/base/Strings.h"

namespace mirelo {

std::string FlattenLineBreaks(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

FieldWindow::FieldWindow(Table& table, int row, int column) : table_(table), row_(row), column_(column) {
    Load();
}

std::string FieldWindow::Title() const {
    std::string name = table_.ColumnName(table_.ColumnIndexToDisplayPosition(column_));
    return StrFormat("%s n. %d - %s", Str(S_EDIT_RECORD), row_ + 1, name.c_str());
}

void FieldWindow::Load() {
    if (row_ >= 0 && row_ < table_.RecordCount() && column_ >= 0 && column_ < table_.ColumnCount())
        old_.assign(table_.RecordAt(row_).Field(static_cast<size_t>(column_)));
    else
        old_.clear();
    text = old_;
}

bool FieldWindow::Save() {
    std::string value = FlattenLineBreaks(text);
    // The flattened text is compared, so a line break typed in place of an existing blank is no
    // change.
    if (value == old_) return false;
    if (!table_.SetField(row_, column_, value)) return false;
    old_ = value;
    return true;
}

void FieldWindow::PreviousField() {
    Save();
    const int n = table_.ColumnCount();
    if (n == 0) return;
    int p = table_.ColumnIndexToDisplayPosition(column_);
    // With 4 columns, position 0 wraps to 3 and position 2 goes to 1.
    column_ = table_.DisplayToColumnIndex(p == 0 ? n - 1 : p - 1);
    Load();
}

void FieldWindow::NextField() {
    Save();
    const int n = table_.ColumnCount();
    if (n == 0) return;
    int p = table_.ColumnIndexToDisplayPosition(column_);
    column_ = table_.DisplayToColumnIndex(p + 1 == n ? 0 : p + 1);
    Load();
}

void FieldWindow::PreviousRecord() {
    Save();
    if (row_ <= 0) return;
    --row_;
    Load();
    table_.DeselectAll();
    table_.SelectAndShow(row_, 0);
}

void FieldWindow::NextRecord() {
    Save();
    if (row_ >= table_.RecordCount() - 1) return;
    ++row_;
    Load();
    table_.DeselectAll();
    table_.SelectAndShow(row_, 0);
}

}  // namespace mirelo
