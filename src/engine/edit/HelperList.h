#pragma once
// Helper value lists: a second CSV file beside a table whose column i lists the
// usual values of the table's column i.
#include <string>
#include <string_view>
#include <vector>

#include "engine/table/Table.h"

namespace mirelo {

// The document's path (or its title when it has none) with its file name
// upper-cased and every ".CSV" in it replaced by "_HELPER.CSV"; the folder keeps
// its spelling. /data/Stock.csv gives /data/STOCK_HELPER.CSV.
std::string HelperFileName(std::string_view pathOrTitle);

// The helper file to open beside a table being opened: its name only when the
// table's file name holds ".CSV", and only when it exists (found whatever the
// case of its name); empty otherwise.
std::string HelperFileOnDisk(std::string_view tablePath);

// The first of the open documents' paths that names the helper file (folder as
// it is, file name ignoring case); -1 when the helper is not open.
int FindHelperDocument(std::string_view tablePathOrTitle, const std::vector<std::string>& openPaths);

// The helper's non-empty fields of that column in record order, duplicates kept;
// empty when the helper has no such column.
std::vector<std::string> HelperValues(const Table& helper, int column);

// The first value beginning with `text` ignoring case when `text` is not empty,
// else (or when none does) 0.
int HelperPreselection(const std::vector<std::string>& values, std::string_view text);

}  // namespace mirelo
