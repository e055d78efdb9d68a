#pragma once
// A table's own script: the file beside the table with the extension ".VBS",
// run by the script host on one record with the record's fields as arguments.
#include <string>
#include <string_view>
#include <vector>

#include "engine/edit/ProcessRunner.h"
#include "engine/table/Table.h"

namespace mirelo {

// The program that runs a table's script when the settings name none.
inline constexpr const char* kDefaultScriptHost = "wscript";

// The document's path (or title) with its extension replaced by ".VBS" (added
// when there is none): /data/stock.csv gives /data/stock.VBS.
std::string ScriptFileName(std::string_view pathOrTitle);

// The host's arguments: the script file, the record number from 1, the column
// index (-1: no column), then every field in column-index order without its
// leading and trailing white space.
std::vector<std::string> ScriptArguments(const Table& table, std::string_view scriptFile, int row,
                                         int column);

// "ERROR 3"
std::string ScriptErrorText(int result);

// Runs the script on record `row` with `host` (the ScriptHost setting; empty:
// its default) and waits. A negative or missing row does
// nothing (returns 0). A non-zero result (the host's exit code, -1 when it
// cannot start) is shown with "ERROR %d" and returned.
int RunTableScript(const Table& table, std::string_view documentPathOrTitle, int row, int column,
                   IProcessRunner& runner, const std::string& host);

}  // namespace mirelo
