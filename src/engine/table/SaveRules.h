#pragma once
// The rules of Save and Save As that need no window. The GUI shows the file dialog
// between SaveAsMayStart and SaveAs; everything else is decided here.
#include <string>

#include "engine/base/FormatChars.h"
#include "engine/table/SaveFile.h"
#include "engine/table/Table.h"

namespace mirelo {

enum class PlainSaveStep {
    Write,    // write to the document's path in its saveFormat
    SaveAs,   // no path yet, or a Standard file with a sort key 1: let the user choose
    Refused,  // records are hidden by the filter (the message was shown)
};

// What a plain Save does for a document with `path` (empty: never saved).
PlainSaveStep DecidePlainSave(const Table& table, const std::string& path);

// Plain Save: 0 saved; 1 the caller must run Save As instead; -2 refused while the
// filter hides records; -1 / -99 as SaveFile.
int PlainSave(Table& table, const std::string& path, const FormatChars& chars);

// Save As, before the dialog: while records are hidden, asks whether the filtered
// records may be lost (Yes/No, No by default). False ends the command.
bool SaveAsMayStart(const Table& table);

// The dialog's filter entries (1-based, the last one "All Files") and the variant
// each stands for.
int SaveAsFilterIndex(int saveFormat);
int SaveFormatFromFilterIndex(int filterIndex);

// Unless `saveFormat` is 2, a companion file beside `path` would make the saved file
// reopen with its widths and sort keys: asks (OK/Cancel, Cancel by default) and
// deletes it. 0 go on; -1 the user cancelled.
int ConfirmCompanionDeletion(const Table& table, const std::string& path, int saveFormat);

// Save As after the dialog: the companion question, then the save in the chosen
// variant. Hidden records are discarded and the filter switched off once the file
// is written (a failed save keeps them). 0 saved (saveFormat is the new one); -1
// cancelled (saveFormat unchanged); -99 as SaveFile.
int SaveAs(Table& table, const std::string& path, const FormatChars& chars, int saveFormat);

}  // namespace mirelo
