/*
 * Turns the selected records into lines of text and passes them to PutClipboardText, then reports
 * and returns its code. The limit and the column are checked before that, so a refused copy leaves
 * the clipboard untouched.
 */
#include "engine/edit/ClipboardCopy.h"

#include "engine/base/Strings.h"
#include "engine/table/FormatRecord.h"

namespace mirelo {

std::string BuildCopyText(const Table& table, CopyKind kind, const FormatChars& chars) {
    std::string out;
    const int column = table.LastClickColumn();
    if (kind == CopyKind::Column && (column < 0 || column >= table.ColumnCount())) return out;
    const char separator = kind == CopyKind::Records ? '\t' : chars.delimiter;
    for (int i : table.SelectedIndices()) {
        const Record& r = table.RecordAt(i);
        if (kind == CopyKind::Column)
            out.append(r.Field(static_cast<size_t>(column)));
        else
            FormatRecord(out, r, table.ColumnCount(), separator, chars.quote, &table.ColumnOrder());
        out.append("\r\n");
    }
    return out;
}

int CopySelection(const Table& table, CopyKind kind, const FormatChars& chars, IClipboard& clipboard) {
    // Exactly 500 records still pass. The 1 is positive to stay apart from the negative clipboard
    // codes.
    if (table.SelectedCount() > kMaxCopyRecords) {
        ShowOk(table.Messages(), StrFormat(Str(S_CLIPBOARD_TOO_MANY), kMaxCopyRecords));
        return 1;
    }
    // Copy Column without a current column has nothing to read.
    if (kind == CopyKind::Column &&
        (table.LastClickColumn() < 0 || table.LastClickColumn() >= table.ColumnCount()))
        return 1;
    // With nothing selected the text is empty, yet the transfer still runs and empties the
    // clipboard.
    int code = PutClipboardText(clipboard, BuildCopyText(table, kind, chars));
    ReportClipboardError(table.Messages(), code);
    return code;
}

}  // namespace mirelo
