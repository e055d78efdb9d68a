/*
 * Joins quoted parts into one shell command, runs it to completion, then reads both output streams
 * back from files in the caller's folder.
 */
#include "CliRunner.h"

#include <sys/wait.h>

#include <cstdlib>

namespace mirelo::test {

std::string ShellQuoted(const std::string& s) {
    std::string q = "'";
    // Single quotes allow no escape inside, so a quote closes the string, adds \' and reopens it:
    // a'b becomes 'a'\''b'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

CliRun RunCliProgram(const std::string& program, const TempDir& dir, const std::vector<std::string>& args) {
    std::string cmd =
        "XDG_CONFIG_HOME=" + ShellQuoted((dir / "config").string()) + " " + ShellQuoted(program);
    for (const auto& a : args) cmd += " " + ShellQuoted(a);
    cmd += " >" + ShellQuoted((dir / "stdout").string()) + " 2>" + ShellQuoted((dir / "stderr").string());
    int raw = std::system(cmd.c_str());
    CliRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadBytes(dir / "stdout");
    r.err = ReadBytes(dir / "stderr");
    return r;
}

}  // namespace mirelo::test
