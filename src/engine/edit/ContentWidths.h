#pragma once
// Widths for a table whose file gives none: each column as wide as its texts in a
// sample of the records (the first ones, the last ones and some between), so a
// table opens readable without measuring every record.
#include <cstddef>

#include "engine/edit/ColumnWidths.h"

namespace mirelo {

// How many records from the top the widths are taken from; a longer table adds
// a quarter as many from its end and a quarter spread over the rest.
constexpr size_t kContentSampleRecords = 4000;

// The widest shown text (at most 254 characters) of the column in the sampled
// records + the data padding. Widths are estimated from the advances of the
// characters; only the texts that may be the widest are measured.
int SampledDataWidth(const Table& table, int column, const TextMeasure& measure,
                     size_t sample = kContentSampleRecords);

// Every column: its sampled data width, at most `cap` (no cap when 0 or less), but
// never narrower than its name width. Not an edit: the table stays unmodified and
// the history records nothing.
void FitColumnsToContent(Table& table, const TextMeasure& measure, int cap,
                         size_t sample = kContentSampleRecords);

}  // namespace mirelo
