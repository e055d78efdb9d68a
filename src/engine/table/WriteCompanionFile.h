#pragma once
// Writing the companion file (widths and sort keys) beside a CSV file.
#include <string>

#include "engine/base/FormatChars.h"
#include "engine/table/Table.h"

namespace mirelo {

// Creates or replaces the companion file of `csvPath` (an existing one keeps its
// spelling). Silently does nothing when the path is empty or the file cannot be
// written; the replacement is crash-safe like the CSV file's. Returns 0.
int WriteCompanionFile(const Table& table, const std::string& csvPath, const FormatChars& chars);

}  // namespace mirelo
