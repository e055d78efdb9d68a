// mirelo-cli as a user runs it: real files, its output, its exit status.
#include <gtest/gtest.h>

#include "CliRunner.h"
#include "TestSupport.h"

using namespace mirelo::test;

namespace {

TEST(Cli, InfoOfTheBundledSamples) {
    TempDir dir;
    std::string examples = (SourceDir() / "resources" / "examples").string();
    CliRun r = RunCli(dir, {"info", examples + "/orders.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Searching for several lines as one string also checks that they follow each other in this
    // order.
    EXPECT_NE(r.out.find("Save format: 2 (CSV + CSV1)\nRecords: 50\nColumns: 8\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  7. Total  width 70  sort key 1, kind 3 (Numeric)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Direction: descending\n"), std::string::npos);
    r = RunCli(dir, {"info", examples + "/products_extra.csv"});
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Save format: 1 (Extra CSV)"), std::string::npos);
    r = RunCli(dir, {"info", examples + "/customers.csv"});
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Save format: 0 (Standard CSV)\nRecords: 40\n"), std::string::npos);
}

// One small file gathers the awkward cases: bytes above 0x7F, a quote, a backslash, a tab, a NUL
// and mixed line ends.
TEST(Cli, DumpWritesEveryByteAsItsCodePoint) {
    TempDir dir;
    // The length 27 covers the literal up to and including the x. The NUL is appended as a
    // separate one-character string, because a string built from a plain literal would end at it.
    std::string bytes =
        std::string("Na\xefme:90:1:-8;Q\"t\r\n\xff;a\\b\r\nx", 27) + std::string(1, '\0') + "\t;\n";
    WriteBytes(dir / "d.csv", bytes);
    CliRun r = RunCli(dir, {"dump", (dir / "d.csv").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // The header part "90:1:-8" gives width 90, sort key 1 and kind 8, its minus sign showing up
    // as descending. The second column has no numbers, hence a null width and zeros. Byte 0xEF
    // becomes the two UTF-8 bytes C3 AF. The line end is given as CRLF although the last line ends
    // in a bare LF.
    EXPECT_EQ(
        r.out,
        "{\"columns\":[{\"name\":\"Na\xc3\xafme\",\"width\":90,\"sortKey\":1,\"kind\":8},"
        "{\"name\":\"Q\\\"t\",\"width\":null,\"sortKey\":0,\"kind\":0}],\"descending\":true,\"saveFormat\":1,"
        "\"delimiter\":\";\",\"headerDelimiter\":\":\",\"quote\":null,\"formatDetected\":false,"
        "\"encoding\":\"Windows-1252\",\"byteOrderMark\":false,\"lineEnd\":\"CRLF\",\"finalLineEnd\":true}\n"
        "[\"\xc3\xbf\",\"a\\\\b\"]\n"
        "[\"x\\u0000\\t\",\"\"]\n");
}

TEST(Cli, ConvertKeepsOrChangesTheVariant) {
    TempDir dir;
    std::string examples = (SourceDir() / "resources" / "examples").string();
    std::string out = (dir / "o.csv").string();
    CliRun r = RunCli(dir, {"convert", examples + "/orders.csv", out});
    ASSERT_EQ(r.status, 0) << r.err;
    // Without --format the variant of the input is kept, and the copy is identical byte for byte.
    EXPECT_EQ(ReadBytes(out), ReadBytes(examples + "/orders.csv"));
    // The companion file takes its name from OUT, not from the input.
    EXPECT_EQ(ReadBytes(dir / "o.CSV1"), ReadBytes(examples + "/orders.CSV1"));
    // To Extra, the companion file beside OUT is in the way: its deletion is asked,
    // Cancel by default, so nothing is written without --yes.
    std::string before = ReadBytes(out);
    r = RunCli(dir, {"convert", "--format", "extra", examples + "/orders.csv", out});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("will be deleted!"), std::string::npos) << r.err;
    // The refused run must leave the earlier output as it was, not truncated or half converted.
    EXPECT_EQ(ReadBytes(out), before);
    // The option is given here as one word with '=', above as two words; both forms are accepted.
    r = RunCli(dir, {"convert", "--format=extra", "--yes", examples + "/orders.csv", out});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "o.CSV1"));
    // The extra variant carries the layout in the header line itself: "Date:80:3:4" is width 80,
    // sort key 3 and kind 4, which is why the companion file is no longer there.
    EXPECT_EQ(ReadBytes(out).substr(0, 40), "Order:80;Date:80:3:4;Time:70;Customer:70");
}

TEST(Cli, FormatCharactersFromOptionsAndFromTheDesktopSettings) {
    TempDir dir;
    WriteBytes(dir / "t.csv", "A\tB\n'x\ty'\tz\n");
    // The program receives a backslash and a t, two characters, and has to turn them into a tab
    // itself. With ' as the quote, the tab between x and y belongs to the field.
    CliRun r = RunCli(dir, {"dump", "--delimiter", "\\t", "--quote", "'", (dir / "t.csv").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("[\"x\\ty\",\"z\"]"), std::string::npos) << r.out;
    // With no quote the first tab cuts the line, and the second of the two columns takes all the
    // rest, marks and tab included.
    r = RunCli(dir, {"dump", "--delimiter=\\t", "--quote=none", (dir / "t.csv").string()});
    EXPECT_NE(r.out.find("[\"'x\",\"y'\\tz\"]"), std::string::npos) << r.out;
    // The desktop program stores the characters as numbers (9 = tab, 39 = ').
    std::filesystem::create_directories(dir / "config" / "Corvanth");
    WriteBytes(dir / "config" / "Corvanth" / "Mirelo.conf", "[Settings]\nDelim=9\nQuote=39\n");
    // No options this time: the same result as with them shows that the characters came from the
    // settings file.
    r = RunCli(dir, {"dump", (dir / "t.csv").string()});
    EXPECT_NE(r.out.find("[\"x\\ty\",\"z\"]"), std::string::npos) << r.out;
}

TEST(Cli, ExitStatusAndMessagesOnStderr) {
    TempDir dir;
    WriteBytes(dir / "clash.csv", "A;B\n1;2;3\n");
    WriteBytes(dir / "t.csv", "A;B\n1;2\n");
    // The name holds that of the target, swept.csv, which ties the leftover to the last row of the
    // table. The text is 21 bytes long, the size that the message reports.
    WriteBytes(dir / ".swept.csv.4242.tmp", "left by a killed save");
    struct Case {
        std::vector<std::string> args;
        // 0 is success, 1 an operation that failed and 2 a wrong command line.
        int status;
        std::string err;
    };
    std::string missing = (dir / "missing.csv").string();
    // Rows that expect 2 often name a missing file: the command line is judged before the file is
    // opened, otherwise they would end with 1.
    const std::vector<Case> cases = {
        {{"info", missing}, 1, "mirelo-cli: Error: " + missing + "\n\nNo such file or directory\n"},
        {{"info"}, 2, "usage: mirelo-cli info FILE"},
        {{"frobnicate"}, 2, "unknown command 'frobnicate'"},
        {{"info", "--bogus", missing}, 2, "unknown option '--bogus'"},
        {{"info", "--delimiter", "ab", missing}, 2, "one character"},
        {{"dump", "--format", "extra", missing}, 2, "--format is for convert"},
        // The Delimiters dialog's rules.
        {{"dump", "--quote", ";", missing}, 2, "The quote character must differ from both delimiters."},
        {{"dump", "--header-delimiter", ";", missing}, 2, "must differ"},
        {{"dump", "--header-delimiter", "-", missing}, 2, "A digit or a minus sign cannot be a delimiter"},
        {{"dump", "--delimiter", "3", missing}, 2, "A digit or a minus sign cannot be a delimiter"},
        // Without a quote the last column holds the delimiter, which reads back
        // whole: nothing is asked, and the unedited record goes out as it was.
        {{"convert", (dir / "clash.csv").string(), (dir / "o.csv").string()}, 0, ""},
        // What a killed save left is removed, and said.
        {{"convert", (dir / "t.csv").string(), (dir / "swept.csv").string()},
         0,
         "mirelo-cli: Removed 1 temporary file(s) left by an interrupted save of " +
             (dir / "swept.csv").string() + " (21 bytes)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        CliRun r = RunCli(dir, c.args);
        EXPECT_EQ(r.status, c.status);
        // An empty expected text is found in any output, so such a row checks the status alone.
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    // Written by a convert row in the loop above; the third value survives although the header
    // names two columns.
    EXPECT_EQ(ReadBytes(dir / "o.csv"), "A;B\n1;2;3\n");
    EXPECT_FALSE(std::filesystem::exists(dir / ".swept.csv.4242.tmp"));
    CliRun help = RunCli(dir, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("convert IN OUT"), std::string::npos);
}

}  // namespace
