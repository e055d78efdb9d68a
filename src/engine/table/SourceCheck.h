#pragma once
// Whether the file a table's unedited records borrow their bytes from is still
// as it was loaded. Another program may rewrite or cut short a file while it is
// open here; the records the user edited own their bytes and are safe, the
// others would show (and save) whatever the file holds now.
#include <string>

#include "engine/base/Messages.h"

namespace mirelo {

class Table;

enum class SourceState {
    Same,     // unchanged, or the table borrows from no mapped file
    Changed,  // the file's size or time changed
    Damaged,  // the file was cut short: bytes the table borrowed are lost
    // The file changed, but the table holds its own copy of what it read: nothing
    // shown is wrong, a save would write over the other program's changes.
    ChangedCopy,
};

SourceState CheckSource(const Table& table);

// Tells the user that the file changed and offers to read it again. True when
// the user chose Re-Open; false when the table stays as it is (edited records kept).
bool OfferReOpen(IMessages& messages, const std::string& path, SourceState state = SourceState::Changed);

// Before a save: true when the file is unchanged or the user saves anyway.
bool ConfirmSaveOverChangedSource(const Table& table, IMessages& messages, const std::string& path);

}  // namespace mirelo
