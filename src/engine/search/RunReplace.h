#pragma once
// The replace run: every occurrence (or, with a pattern, every field) in range is
// confirmed until the user answers "Replace All"; Records change in place.
#include "engine/search/ReplaceConfirm.h"
#include "engine/search/ReplaceSettings.h"
#include "engine/search/RowProgress.h"

namespace mirelo {

class Table;

enum class FieldResult { Unchanged, Changed, SkipRecord, SkipRecordChanged, Cancel };

// One field of one record. `confirmState` carries the last answer across the run;
// once it is ReplaceAll no dialog is shown. `replacements` counts what was done.
FieldResult ReplaceInField(Table& t, int row, int column, const ReplaceSettings& s,
                           ConfirmAnswer& confirmState, IReplaceConfirm& confirm,
                           int* replacements = nullptr);

struct ReplaceOutcome {
    bool cancelled = false;
    int replacements = 0;
    int lastChangedRow = -1;
};

// The whole run over the chosen column (or all, in column-index order) of the
// marked records or of the records from the focused one to the end; then "End of
// File" unless cancelled. An empty search text or an invalid pattern does nothing.
ReplaceOutcome RunReplace(Table& t, const ReplaceSettings& s, IReplaceConfirm& confirm,
                          const RowProgress& progress = {});

// Replace All over every record of the list, asking nothing and showing nothing
// (the batch tool): the same replacements as RunReplace answered "Replace All" on
// the first record. An empty search text or an invalid pattern or expression does
// nothing; the selection stays as it is.
ReplaceOutcome ReplaceEverywhere(Table& t, const ReplaceSettings& s);

}  // namespace mirelo
