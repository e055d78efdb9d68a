// mirelo-cli's sort options, run as a user runs them: real files, output, status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliRunner.h"
#include "TestSupport.h"

using namespace mirelo::test;

namespace {

// The data lines of a dump (everything after the columns line).
std::string DumpRows(const std::string& out) { return out.substr(out.find('\n') + 1); }

// Read as text, "9" would come after "123456789"; only a numeric sort puts it lowest. Two names
// differ from two others by case alone, and two records share a date, so second keys have
// something to decide.
const char kTable[] =
    "Name;When;Amount\r\n"
    "beta;05/03/2001;10\r\n"
    "Alpha;31/12/2000;9\r\n"
    "alpha;01/01/2001;123456789\r\n"
    "Beta;05/03/2001;123456788\r\n";

TEST(SortCli, ConvertStoresTheSortStateInTheExtraHeader) {
    TempDir dir;
    WriteBytes(dir / "t.csv", kTable);
    std::string out = (dir / "o.csv").string();
    CliRun r = RunCli(dir, {"convert", "--format", "extra", "--sort", "Amount:numeric", "--descending",
                            (dir / "t.csv").string(), out});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string bytes = ReadBytes(out);
    std::string header = bytes.substr(0, bytes.find("\r\n"));
    EXPECT_NE(header.find(";Amount:"), std::string::npos) << header;
    EXPECT_EQ(header.substr(header.size() - 5), ":1:-3") << header;  // key 1, Numeric, descending
    // The records are compared whole, which shows that they moved as units and kept their text and
    // their \r\n line ends.
    EXPECT_EQ(bytes.substr(bytes.find("\r\n") + 2),
              "alpha;01/01/2001;123456789\r\nBeta;05/03/2001;123456788\r\nbeta;05/03/2001;10\r\nAlpha;31/12/"
              "2000;9\r\n");
}

TEST(SortCli, DumpWithKeysByPositionAndKindCodes) {
    TempDir dir;
    WriteBytes(dir / "t.csv", kTable);
    // Dates first, then names case-sensitively: code 2.
    CliRun r = RunCli(dir, {"dump", "--sort", "2:date-dmy,Name:2", (dir / "t.csv").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"name\":\"When\",\"width\":null,\"sortKey\":1,\"kind\":4"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"name\":\"Name\",\"width\":null,\"sortKey\":2,\"kind\":2"), std::string::npos)
        << r.out;
    // The two records of 05/03/2001 tie on the first key. 'B' is 66 and 'b' is 98, so Beta goes
    // first although beta precedes it in the file.
    EXPECT_EQ(DumpRows(r.out),
              "[\"Alpha\",\"31/12/2000\",\"9\"]\n[\"alpha\",\"01/01/2001\",\"123456789\"]\n"
              "[\"Beta\",\"05/03/2001\",\"123456788\"]\n[\"beta\",\"05/03/2001\",\"10\"]\n");

    // No key is named here: whole records are compared, and capitals come before small letters.
    r = RunCli(dir, {"dump", "--full-sort", "--case-sensitive", (dir / "t.csv").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(DumpRows(r.out),
              "[\"Alpha\",\"31/12/2000\",\"9\"]\n[\"Beta\",\"05/03/2001\",\"123456788\"]\n"
              "[\"alpha\",\"01/01/2001\",\"123456789\"]\n[\"beta\",\"05/03/2001\",\"10\"]\n");
    EXPECT_NE(r.out.find("\"descending\":false"), std::string::npos);
}

TEST(SortCli, BadRequestsAreUsageErrors) {
    TempDir dir;
    WriteBytes(dir / "t.csv", kTable);
    const std::string in = (dir / "t.csv").string();
    const std::vector<std::vector<std::string>> cases = {
        {"dump", "--sort", "Name:sideways", in},
        {"dump", "--sort", "Nobody", in},
        {"dump", "--sort", "4", in},
        {"dump", "--sort", "1,2,3,1", in},
        {"dump", "--sort", "1,,2", in},
        {"dump", "--sort", "1", "--full-sort", in},
        {"dump", "--descending", in},
        {"dump", "--case-sensitive", "--sort", "1", in},
    };
    for (const auto& args : cases) {
        CliRun r = RunCli(dir, args);
        // Some requests are malformed by themselves, while "Nobody" and column 4 are wrong only
        // against this table's three columns. Both sorts must end with status 2.
        EXPECT_EQ(r.status, 2) << args[2] << " " << args[3];
        EXPECT_NE(r.err.find("mirelo-cli: "), std::string::npos) << args[2];
        // Nothing may reach the output before the request is known to be good, or a reader of the
        // dump would take a part for the whole.
        EXPECT_TRUE(r.out.empty()) << args[2] << " " << args[3];
    }
}

}  // namespace
