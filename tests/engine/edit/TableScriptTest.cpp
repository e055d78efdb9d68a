/*
 * Checks that a script belonging to a table file is found, started with the right arguments and
 * its exit code reported. The first test looks at the file name and argument list alone; the later
 * ones start real processes through PosixProcessRunner. A small shell script plays the host,
 * recording what it received in a file that the test reads back. Errors are seen through
 * ScriptedMessages, whose list grows over a test, so the counts depend on the order of the runs.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "EditTestTable.h"
#include "TestSupport.h"
#include "engine/edit/PosixProcessRunner.h"
#include "engine/edit/TableScript.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// A stand-in host: it writes its arguments, one per line, next to itself and
// exits with the number written in the script file.
std::filesystem::path WriteHost(const TempDir& dir) {
    auto host = dir / "host";
    // The output file is emptied first, so a second run does not add to the first. The brackets
    // make empty arguments and outer spaces visible, and the quoted "$@" keeps each argument
    // whole.
    WriteBytes(host,
               "#!/bin/sh\n"
               "out=\"$(dirname \"$0\")/args.txt\"\n"
               ": > \"$out\"\n"
               "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$out\"; done\n"
               "exit $(cat \"$1\")\n");
    // The host is started as a program, which needs the execute permission.
    std::filesystem::permissions(host, std::filesystem::perms::owner_all);
    return host;
}

TEST(Script, FileNameAndArguments) {
    EXPECT_EQ(ScriptFileName("/data/stock.csv"), "/data/stock.VBS");
    EXPECT_EQ(ScriptFileName("/data/stock"), "/data/stock.VBS");
    // A dot in a directory name does not start an extension, so the suffix is appended here rather
    // than replacing ".ta/stock".
    EXPECT_EQ(ScriptFileName("/da.ta/stock"), "/da.ta/stock.VBS");
    Table t;
    // Record index 4 is passed as "5", counted from 1, while column 2 is passed unchanged.
    FillTable(t, {"a", "b", "c"}, {{}, {}, {}, {}, {"a", "b", "c"}});
    EXPECT_EQ(ScriptArguments(t, "s.VBS", 4, 2),
              (std::vector<std::string>{"s.VBS", "5", "2", "a", "b", "c"}));
    EXPECT_EQ(ScriptArguments(t, "s.VBS", 4, -1)[2], "-1");
}

TEST(Script, EachFieldArrivesAsOneArgumentThroughARealProcess) {
    TempDir dir;
    auto host = WriteHost(dir);
    std::filesystem::create_directory(dir / "my tables");
    auto csv = dir / "my tables" / "stock.csv";
    WriteBytes(dir / "my tables" / "stock.vbs", "0\n");  // found whatever its case
    Table t;
    ScriptedMessages msgs;
    t.SetMessages(&msgs);
    FillTable(t, {"a", "b", "c", "d"}, {{"  two words  ", "say \"hi\"", "", "$(touch x); `id` *"}});
    PosixProcessRunner runner;
    EXPECT_EQ(RunTableScript(t, csv.string(), 0, 1, runner, host.string()), 0);
    EXPECT_TRUE(msgs.shown.empty());
    // The two "1" lines are record 0 counted from 1 and column 1 as it is. The first field arrives
    // without its outer spaces, and the empty one still takes its place as [].
    std::string expected = "[" + (dir / "my tables" / "stock.vbs").string() +
                           "]\n[1]\n[1]\n[two words]\n[say \"hi\"]\n[]\n[$(touch x); `id` *]\n";
    EXPECT_EQ(ReadBytes(dir / "args.txt"), expected);
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
}

TEST(Script, NonZeroExitShowsErrorAndAMissingHostGivesMinusOne) {
    TempDir dir;
    auto host = WriteHost(dir);
    auto csv = dir / "t.csv";
    WriteBytes(dir / "t.VBS", "3\n");
    Table t;
    ScriptedMessages msgs;
    t.SetMessages(&msgs);
    FillTable(t, {"a"}, {{"v"}});
    PosixProcessRunner runner;
    EXPECT_EQ(RunTableScript(t, csv.string(), 0, -1, runner, host.string()), 3);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].text, "ERROR 3");
    EXPECT_EQ(RunTableScript(t, csv.string(), 0, -1, runner, (dir / "no-such-host").string()), -1);
    EXPECT_EQ(msgs.LastText(), "ERROR -1");
    // Records -1 and 5 do not exist in a table of one record. Both calls return 0 and show
    // nothing, so the message count stays at the two earlier errors.
    EXPECT_EQ(RunTableScript(t, csv.string(), -1, 0, runner, host.string()), 0);  // no record
    EXPECT_EQ(RunTableScript(t, csv.string(), 5, 0, runner, host.string()), 0);
    EXPECT_EQ(msgs.shown.size(), 2u);
}

TEST(Script, HostIsSearchedOnPath) {
    PosixProcessRunner runner;
    EXPECT_EQ(runner.Run("true", {}), 0);
    EXPECT_EQ(runner.Run("sh", {"-c", "exit 7"}), 7);
    // A process ended by a signal reports 128 plus the signal number, here 137 for signal 9.
    EXPECT_EQ(runner.Run("sh", {"-c", "kill -9 $$"}), 128 + 9);
    EXPECT_EQ(runner.Run("mirelo-no-such-program", {}), -1);
}

}  // namespace
