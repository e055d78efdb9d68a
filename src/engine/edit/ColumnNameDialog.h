#pragma once
// The rules of the column name dialog: its title and proposed text per
// operation, and what OK does with the typed name.
#include <string>
#include <string_view>

#include "engine/table/Table.h"

namespace mirelo {

enum class ColumnOp { Rename, Add, Remove, Duplicate, Join };

constexpr size_t kMaxColumnNameTyped = 255;

struct ColumnNameDialogSetup {
    std::string title;
    std::string text;              // the edit box at start
    bool readOnly = false;         // Remove shows the name only
    bool cancelIsDefault = false;  // Remove: Enter does not remove
    int secondColumn = -1;         // Join: the column at the next display position
};

// `column` is the column index worked on (ignored for Add).
ColumnNameDialogSetup SetupColumnNameDialog(const Table& table, ColumnOp op, int column);

// OK with `typed`: cut to 255 characters; an empty name does nothing. Otherwise
// the operation runs, the document is marked modified and the sort ends.
// Returns the done flag.
// True, after a message, when `name` holds the header delimiter: the saved header
// line would end the name there.
bool RefuseColumnName(std::string_view name, char headerDelimiter, IMessages& messages);

bool AcceptColumnNameDialog(Table& table, ColumnOp op, int column, std::string_view typed);

}  // namespace mirelo
