#pragma once
// Runs the built mirelo-cli as a user would, with its settings folder inside a
// temporary folder, and collects its exit status and output.
#include <string>
#include <vector>

#include "TestSupport.h"

namespace mirelo::test {

struct CliRun {
    int status = -1;  // exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
};

// One argument for /bin/sh, quoted so that nothing in it has a meaning to the shell.
std::string ShellQuoted(const std::string& s);

CliRun RunCliProgram(const std::string& program, const TempDir& dir, const std::vector<std::string>& args);

#ifdef MIRELO_CLI_PATH
inline CliRun RunCli(const TempDir& dir, const std::vector<std::string>& args) {
    return RunCliProgram(MIRELO_CLI_PATH, dir, args);
}
#endif

}  // namespace mirelo::test
