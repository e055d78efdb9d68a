#pragma once
// Small helpers for the export tests: tables from rows, and the independent
// readers (Debian's python3 modules, xmllint) run on the written files.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/table/Table.h"

namespace mirelo::test {

inline void FillTable(Table& t, const std::vector<std::string>& names,
                      const std::vector<std::vector<std::string>>& rows) {
    t.CreateColumns(names);
    for (const auto& row : rows) t.InsertRecord(t.RecordCount(), Record(std::span<const std::string>(row)));
    t.MarkSaved();  // as a table just loaded
}

struct CommandResult {
    int status = -1;
    std::string output;  // stdout and stderr
};

inline CommandResult RunCommand(const std::string& command) {
    CommandResult r;
    std::FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    r.status = pclose(p);
    return r;
}

// Runs a python script (given as text) with Debian's interpreter and its modules.
inline CommandResult RunPython(const std::string& script, const std::string& arg) {
    std::string quoted = "'";
    for (char c : script) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += "'";
    return RunCommand("/usr/bin/python3 -c " + quoted + " '" + arg + "'");
}

}  // namespace mirelo::test
