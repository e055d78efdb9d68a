/*
 * Resolves the column, the block default and the acceptance of the Replace dialog's settings
 * before a run.
 */
#include "engine/search/ReplaceSettings.h"

#include "engine/base/Messages.h"
#include "engine/base/Strings.h"
#include "engine/search/text/Regex.h"
#include "engine/search/text/SearchPatterns.h"
#include "engine/table/Table.h"

namespace mirelo {

int ReplaceColumn(const Table& t, const ReplaceSettings& s) {
    // With 5 columns, positions -1 and 5 both give 5, which means all columns.
    if (s.fieldPosition < 0 || s.fieldPosition >= t.ColumnCount()) return t.ColumnCount();
    return t.DisplayToColumnIndex(s.fieldPosition);
}

bool MarkedBlockDefault(const Table& t) { return t.SelectedCount() > 1; }

bool AcceptReplaceDialog(const ReplaceSettings& s, IMessages& m) {
    if (s.usePattern && !IsValidPattern(s.search)) {
        ShowOk(m, Str(S_PATTERN_NOT_VALID), Str(S_REPLACE), MsgIcon::Warning);
        return false;
    }
    // A pattern takes precedence: with usePattern on, the regex flag is ignored and no expression
    // is checked.
    if (!s.usePattern && s.regex) {
        // The replacement goes in too, so an error in it is reported before the run starts.
        const RegexProblem problem = CheckRegex(s.search, s.caseSensitive, s.utf8, &s.replacement);
        if (!problem.message.empty()) {
            ShowOk(m, problem.Text(), Str(S_REPLACE), MsgIcon::Warning);
            return false;
        }
    }
    return !s.search.empty();
}

}  // namespace mirelo
