#include "search/RunReplace.h"

#include <string>
#include <vector>

#include "app/Strings.h"
#include "search/text/MatcherChoice.h"
#include "search/text/SearchPatterns.h"
#include "table/Table.h"

namespace mirelo {
namespace {

ConfirmAnswer Ask(Table& t, int row, int column, size_t start, size_t length, const ReplaceSettings& s,
                  IReplaceConfirm& confirm) {
    if (!s.markedBlockOnly) t.DeselectAll();
    t.SelectAndShow(row, 0);
    ConfirmRequest request{t, row, column, start, length, s};
    return confirm.Confirm(request);
}

void StoreField(Table& t, int row, int column, const std::string& text) {
    t.RecordAt(row).SetField(static_cast<size_t>(column), text);
    t.modified = true;
    t.NotifyRowsChanged(row, row);
}

}  // namespace

FieldResult ReplaceInField(Table& t, int row, int column, const ReplaceSettings& s,
                           ConfirmAnswer& confirmState, IReplaceConfirm& confirm, int* replacements) {
    const size_t col = static_cast<size_t>(column);
    if (s.usePattern) {
        if (confirmState != ConfirmAnswer::ReplaceAll) {
            const size_t len = t.RecordAt(row).Field(col).size();
            const TextRange sel = PatternSelection(s.search, len);
            confirmState = Ask(t, row, column, sel.start, sel.length, s, confirm);
        }
        switch (confirmState) {
            case ConfirmAnswer::Replace:
            case ConfirmAnswer::ReplaceAll:
                StoreField(t, row, column, ApplyPattern(t.RecordAt(row).Field(col), s.search, s.replacement));
                if (replacements) ++*replacements;
                return FieldResult::Changed;
            case ConfirmAnswer::SkipRecord:
                return FieldResult::SkipRecord;
            case ConfirmAnswer::Cancel:
            case ConfirmAnswer::Ask:
                return FieldResult::Cancel;
            default:
                return FieldResult::Unchanged;
        }
    }

    // Most fields hold nothing to replace: look before copying.
    const TextMatcher matcher(ReplaceMatchSpec(s));
    size_t p = matcher.Find(t.RecordAt(row).Field(col)).start;
    if (p == std::string::npos) return FieldResult::Unchanged;
    std::string f(t.RecordAt(row).Field(col));
    bool changed = false;
    while (p != std::string::npos) {
        if (confirmState != ConfirmAnswer::ReplaceAll)
            confirmState = Ask(t, row, column, p, s.search.size(), s, confirm);
        switch (confirmState) {
            case ConfirmAnswer::Replace:
            case ConfirmAnswer::ReplaceAll:
                f.replace(p, s.search.size(), s.replacement);
                StoreField(t, row, column, f);
                changed = true;
                if (replacements) ++*replacements;
                // Go on behind the inserted text, so a replacement that contains the
                // search text is never searched again.
                p = matcher.Find(f, p + s.replacement.size()).start;
                break;
            case ConfirmAnswer::Skip:
                p = matcher.Find(f, p + 1).start;
                break;
            case ConfirmAnswer::SkipField:
                return changed ? FieldResult::Changed : FieldResult::Unchanged;
            case ConfirmAnswer::SkipRecord:
                return changed ? FieldResult::SkipRecordChanged : FieldResult::SkipRecord;
            case ConfirmAnswer::Cancel:
            case ConfirmAnswer::Ask:
                return FieldResult::Cancel;
        }
    }
    return changed ? FieldResult::Changed : FieldResult::Unchanged;
}

ReplaceOutcome RunReplace(Table& t, const ReplaceSettings& s, IReplaceConfirm& confirm,
                          const RowProgress& progress) {
    ReplaceOutcome out;
    if (s.search.empty() || (s.usePattern && !IsValidPattern(s.search))) return out;
    const int columns = t.ColumnCount();
    const int chosen = ReplaceColumn(t, s);
    const int firstCol = chosen >= columns ? 0 : chosen;
    const int endCol = chosen >= columns ? columns : chosen + 1;

    std::vector<int> rows;
    if (s.markedBlockOnly) {
        rows = t.SelectedIndices();
    } else {
        const int from = t.FocusedIndex() < 0 ? 0 : t.FocusedIndex();
        for (int r = from; r < t.RecordCount(); ++r) rows.push_back(r);
    }

    ConfirmAnswer confirmState = ConfirmAnswer::Ask;
    for (size_t k = 0; k < rows.size() && !out.cancelled; ++k) {
        const int row = rows[k];
        if (progress) {
            const bool due =
                s.markedBlockOnly ? k % kRowProgressInterval == 0 : row % kRowProgressInterval == 0;
            if (due) progress(row + 1);
        }
        for (int c = firstCol; c < endCol; ++c) {
            const FieldResult r = ReplaceInField(t, row, c, s, confirmState, confirm, &out.replacements);
            if (r == FieldResult::Cancel) {
                out.cancelled = true;
                break;
            }
            if (r == FieldResult::Changed || r == FieldResult::SkipRecordChanged) out.lastChangedRow = row;
            if (r == FieldResult::SkipRecord || r == FieldResult::SkipRecordChanged) break;
        }
    }

    if (out.lastChangedRow >= 0) {
        if (!s.markedBlockOnly) t.DeselectAll();
        t.SelectAndShow(out.lastChangedRow, 0);
    }
    if (t.RecordCount() > 0) t.NotifyRowsChanged(0, t.RecordCount() - 1);
    if (!out.cancelled) ShowOk(t.Messages(), Str(S_END_OF_FILE), Str(S_REPLACE), MsgIcon::Information);
    return out;
}

}  // namespace mirelo
