#pragma once
// The in-window field editor: one field in a multi-line box, saved as one line,
// with buttons that step through the fields of a record and through the records.
#include <string>
#include <string_view>

#include "engine/table/Table.h"

namespace mirelo {

// Every CR and every LF becomes one blank (CR LF: two blanks): a field holds no
// line break.
std::string FlattenLineBreaks(std::string_view text);

class FieldWindow {
public:
    FieldWindow(Table& table, int row, int column);

    int Row() const { return row_; }
    int Column() const { return column_; }
    // "Edit Record n. 12 - City"
    std::string Title() const;
    const std::string& OldValue() const { return old_; }
    // The edit box text.
    std::string text;

    // Stores the flattened text when it differs from the old value; true then.
    bool Save();
    bool Ok() { return Save(); }
    // Each saves first; fields wrap round the display order, records stop at the ends.
    void PreviousField();
    void NextField();
    void PreviousRecord();
    void NextRecord();

private:
    void Load();

    Table& table_;
    int row_;
    int column_;
    std::string old_;
};

}  // namespace mirelo
