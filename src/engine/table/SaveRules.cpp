/*
 * Decides whether a plain Save may write, must go to Save As or is refused, and runs both kinds of
 * save on top of SaveFile. PlainSave turns the outcome of DecidePlainSave into a return code. Save
 * As is split around the file dialog: SaveAsMayStart before it, SaveAs after it.
 */
#include "engine/table/SaveRules.h"

#include <unistd.h>

#include "engine/base/Strings.h"
#include "engine/table/CompanionFile.h"

namespace mirelo {

PlainSaveStep DecidePlainSave(const Table& table, const std::string& path) {
    // Tested before the filter, so a document without a path goes to Save As even while records
    // are hidden.
    if (path.empty() || (table.SaveFormat() == 0 && table.SortColumns()[0] != -1))
        return PlainSaveStep::SaveAs;
    if (!table.HiddenRecords().empty()) {
        ShowOk(table.Messages(), Str(S_FILTER_CLOSE_FIRST));
        return PlainSaveStep::Refused;
    }
    return PlainSaveStep::Write;
}

int PlainSave(Table& table, const std::string& path, const FormatChars& chars) {
    switch (DecidePlainSave(table, path)) {
        case PlainSaveStep::SaveAs:
            return 1;
        case PlainSaveStep::Refused:
            return -2;
        case PlainSaveStep::Write:
            break;
    }
    return SaveFile(table, path, chars, table.SaveFormat());
}

bool SaveAsMayStart(const Table& table) {
    if (table.HiddenRecords().empty()) return true;
    return table.Messages().Message(Str(S_FILTER_SAVE_ANYWAY), {}, MsgIcon::Warning, MsgButtons::YesNo,
                                    MsgAnswer::No) == MsgAnswer::Yes;
}

// Variant 2 gives entry 3, and a variant outside 0..2 gives entry 1. The way back maps entry 3 to
// 2 and entry 4 to 0.
int SaveAsFilterIndex(int saveFormat) { return (saveFormat >= 0 && saveFormat <= 2 ? saveFormat : 0) + 1; }

int SaveFormatFromFilterIndex(int filterIndex) {
    return (filterIndex >= 1 && filterIndex <= 3) ? filterIndex - 1 : 0;
}

int ConfirmCompanionDeletion(const Table& table, const std::string& path, int saveFormat) {
    if (saveFormat == 2) return 0;
    std::string companion = FindCompanionFile(path);
    if (companion.empty()) return 0;
    std::string text =
        std::string(Str(S_COMPANION_FILE_PREFIX)) + companion + Str(S_COMPANION_WILL_BE_DELETED);
    if (table.Messages().Message(text, {}, MsgIcon::Warning, MsgButtons::OkCancel, MsgAnswer::Cancel) !=
        MsgAnswer::Ok)
        return -1;
    ::unlink(companion.c_str());
    return 0;
}

int SaveAs(Table& table, const std::string& path, const FormatChars& chars, int saveFormat) {
    // Both questions come before anything on disk changes.
    if (!ConfirmDelimiterClashes(table, chars)) return -1;
    if (ConfirmCompanionDeletion(table, path, saveFormat) != 0) return -1;
    SaveOptions options;
    // The clash question was answered above, so SaveFile must not ask it again.
    options.askDelimiterClash = false;
    int result = SaveFile(table, path, chars, saveFormat, options);
    if (result == 0 && table.HiddenCount() > 0) {
        // The file has the shown records only, and so has the document now. Dropping
        // the others is a step of its own: Undo brings them back (and the document is
        // then no longer the saved file).
        table.DiscardHiddenRecords();
        table.SetFilterMode(0);
        // SaveFile marked the table saved before the discard added its step, so the saved point
        // has to move behind that step.
        table.MarkSaved();
    }
    return result;
}

}  // namespace mirelo
