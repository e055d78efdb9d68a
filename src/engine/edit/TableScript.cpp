/*
 * Runs the script that belongs to a table on one of its records. The script's path comes from the
 * document's path, the arguments from the record, and the runner blocks until the host ends. A
 * non-zero result is both shown and returned.
 */
#include "engine/edit/TableScript.h"

#include <filesystem>

#include "engine/base/Strings.h"
#include "engine/edit/EditText.h"
#include "engine/edit/FileNameCase.h"

namespace mirelo {

std::string ScriptFileName(std::string_view pathOrTitle) {
    std::filesystem::path p{std::string(pathOrTitle)};
    // Only the last extension is replaced: stock.old.csv gives stock.old.VBS.
    p.replace_extension(".VBS");
    return p.string();
}

std::vector<std::string> ScriptArguments(const Table& table, std::string_view scriptFile, int row,
                                         int column) {
    std::vector<std::string> args;
    args.emplace_back(scriptFile);
    // The record number counts from 1 but the column from 0, so row 4, column 2 is passed as "5"
    // and "2".
    args.push_back(std::to_string(row + 1));
    args.push_back(std::to_string(column < 0 ? -1 : column));
    if (row >= 0 && row < table.RecordCount()) {
        const Record& r = table.RecordAt(row);
        for (size_t i = 0; i < r.size(); ++i) args.emplace_back(TrimWhiteSpace(r.Field(i)));
    }
    return args;
}

std::string ScriptErrorText(int result) { return StrFormat(Str(S_SCRIPT_ERROR), result); }

int RunTableScript(const Table& table, std::string_view documentPathOrTitle, int row, int column,
                   IProcessRunner& runner, const std::string& host) {
    // Returns 0 without starting the host, so 0 does not prove that a script ran.
    if (row < 0 || row >= table.RecordCount()) return 0;
    // The script may be spelled .vbs on disk.
    std::string script = FindIgnoringNameCase(ScriptFileName(documentPathOrTitle)).string();
    int result = runner.Run(host.empty() ? std::string(kDefaultScriptHost) : host,
                            ScriptArguments(table, script, row, column));
    if (result != 0) ShowOk(table.Messages(), ScriptErrorText(result));
    return result;
}

}  // namespace mirelo
