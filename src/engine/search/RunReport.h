#pragma once
// Report and Extended Filter: the records that pass the conditions are selected,
// copied into a new document, or kept while the others are hidden.
#include <functional>

#include "engine/search/ExtendedFilter.h"

namespace mirelo {

class IScanRunner;
class Table;

enum class ReportMode { Select, NewDocument, Filter };

// Creates the new document of a report (named after `source`) and returns its
// table, or nullptr when none could be made. The report clears it and gives it the
// source's column names in display order.
using NewDocumentFactory = std::function<Table*(const Table& source)>;

// Walks the records in list order. Select: the first passing record is shown at the
// top, later ones are added to the selection. NewDocument: passing records are
// copied in display order into the factory's table. Filter: failing records move to
// hiddenRecords. "No records found." when nothing passed. Returns how many passed,
// or -1 when the scan was cancelled through `runner` (nothing changed).
int RunReport(Table& t, const ExtendedFilterSettings& s, ReportMode mode,
              const NewDocumentFactory& factory = {}, IScanRunner* runner = nullptr);

// "Close Extended Filter": every hidden record comes back (re-sorted when sort key 1
// is set, the modified flag kept); filterMode becomes 0 in every case.
void CloseExtendedFilter(Table& t);

// "Extended Filter..." after OK: without Refine the filter starts again from all
// records; with Refine it narrows what is visible. filterMode is 2 afterwards when
// anything is hidden. Returns how many records passed.
// Cancelled (-1) without Refine, every record is back and filterMode is 0.
int RunExtendedFilter(Table& t, const ExtendedFilterSettings& s, IScanRunner* runner = nullptr);

}  // namespace mirelo
