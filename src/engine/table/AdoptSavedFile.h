#pragma once
// After a save, the table reads its unedited records from the file it just wrote
// instead of the one it was loaded from: the old file (deleted by the save's
// rename, or another name's) no longer holds disk space and page cache for as
// long as the document stays open.
#include <cstdint>
#include <string>

#include "engine/table/FileIdentity.h"
#include "engine/table/Table.h"
#include "engine/table/WriteRecords.h"

namespace mirelo {

// `lines`: where WriteRecords put each line of `path` (UTF-8, `fileBytes` in all),
// `written` the file the save made. Records written as their original bytes then
// borrow them from the new file's mapping, and so do edited records whose new
// line holds their texts as they are (their own copies are freed); records that
// still read an old mapping
// (removed ones kept for undo, hidden ones a filtered save left out) get a heap
// copy of their bytes when that is at most `copyAtMost` or a sixteenth of the old
// file, else keep the old mapping alive. A
// table that reads no mapped file, or a new file that is not the one written
// (replaced meanwhile), is left as it is.
void AdoptSavedFile(Table& table, const std::string& path, const WrittenLines& lines, uint64_t fileBytes,
                    const FileIdentity& written, size_t copyAtMost);

}  // namespace mirelo
