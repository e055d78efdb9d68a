// mirelo-cli's filter options, run as a user runs them on real files.
#include <gtest/gtest.h>

#include "CliRunner.h"
#include "TestSupport.h"

using namespace mirelo::test;

namespace {

// The record lines of a dump (after its column line).
std::string Records(const std::string& dump) {
    size_t nl = dump.find('\n');
    return nl == std::string::npos ? std::string() : dump.substr(nl + 1);
}

class FilterCli : public ::testing::Test {
protected:
    void SetUp() override {
        WriteBytes(dir / "t.csv",
                   "Name;City;Price\r\n"
                   "abc;Lyon;150\r\n"
                   "xab;Graz;99\r\n"
                   "ABX;lyon;1e3\r\n"
                   "ab;Cork;100\r\n"
                   "x ab;Lyon;abc\r\n");
        path = (dir / "t.csv").string();
    }
    std::string Dump(std::vector<std::string> options) {
        std::vector<std::string> args{"dump"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(path);
        CliRun r = RunCli(dir, args);
        EXPECT_EQ(r.status, 0) << r.err;
        return Records(r.out);
    }
    TempDir dir;
    std::string path;
};

TEST_F(FilterCli, HeaderFilterOptions) {
    EXPECT_EQ(Dump({"--filter", "Name=ab"}),
              "[\"abc\",\"Lyon\",\"150\"]\n[\"ABX\",\"lyon\",\"1e3\"]\n[\"ab\",\"Cork\",\"100\"]\n");
    EXPECT_EQ(Dump({"--filter", "1=ab", "--filter-case", "--filter-whole"}), "[\"ab\",\"Cork\",\"100\"]\n");
    EXPECT_EQ(Dump({"--filter", "name=AB", "--filter-anyway", "--filter-whole"}),
              "[\"ab\",\"Cork\",\"100\"]\n[\"x ab\",\"Lyon\",\"abc\"]\n");
    // Two filters: both must pass.
    EXPECT_EQ(Dump({"--filter", "Name=ab", "--filter", "City=LY"}),
              "[\"abc\",\"Lyon\",\"150\"]\n[\"ABX\",\"lyon\",\"1e3\"]\n");
}

TEST_F(FilterCli, ExtendedFilterConditionsAndJoins) {
    // Numeric Greater keeps 150, 1e3 and abc (no number: compared as text), not 99 or 100.
    EXPECT_EQ(Dump({"--where", "Price:greater/numeric:100"}),
              "[\"abc\",\"Lyon\",\"150\"]\n[\"ABX\",\"lyon\",\"1e3\"]\n[\"x ab\",\"Lyon\",\"abc\"]\n");
    EXPECT_EQ(Dump({"--where", "Price:not-greater/3:100"}),
              "[\"xab\",\"Graz\",\"99\"]\n[\"ab\",\"Cork\",\"100\"]\n");
    // (Cork OR Graz) AND starts with x: left to right, no precedence of AND.
    EXPECT_EQ(
        Dump({"--where", "City:equal:cork", "--or-where", "City:equal:graz", "--and-where", "Name:start:x"}),
        "[\"xab\",\"Graz\",\"99\"]\n");
    // Case-sensitive kind for start/include.
    EXPECT_EQ(Dump({"--where", "City:include/case:yon", "--and-where", "City:start/case:l"}),
              "[\"ABX\",\"lyon\",\"1e3\"]\n");
    // The text is everything after the operator, colons included.
    EXPECT_EQ(Dump({"--where", "Name:include:a:b"}), "");
}

TEST_F(FilterCli, ConvertWritesOnlyWhatPasses) {
    std::string out = (dir / "o.csv").string();
    CliRun r = RunCli(dir, {"convert", "--filter", "City=lyon", "--where", "Name:not-start:x", path, out});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(out), "Name;City;Price\r\nabc;Lyon;150\r\nABX;lyon;1e3\r\n");
}

TEST_F(FilterCli, BadUsageAndUnknownColumns) {
    for (std::vector<std::string> bad : {std::vector<std::string>{"--filter", "nocolumn"},
                                         {"--where", "City:bogus:x"},
                                         {"--where", "City:equal/weird:x"},
                                         {"--where", "City-equal-x"},
                                         {"--where", "1:equal:a", "--and-where", "1:equal:a", "--or-where",
                                          "1:equal:a", "--or-where", "1:equal:a"}}) {
        std::vector<std::string> args{"dump"};
        args.insert(args.end(), bad.begin(), bad.end());
        args.push_back(path);
        EXPECT_EQ(RunCli(dir, args).status, 2) << bad[1];
    }
    // An unknown column is bad usage, the same for every option that names one.
    CliRun r = RunCli(dir, {"dump", "--filter", "Nope=a", path});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Nope"), std::string::npos);
}

// Regular expressions: the header filter's texts, the "matches" operator and
// --replace, on a file with UTF-8 letters.
// Regular expressions: the header filter's texts, the "matches" operator and
// --replace, on a file with UTF-8 letters. A dump shows each byte as one code
// point, so the two bytes of u-umlaut show as two.
#define U_UML "\xC3\x83\xC2\xBC"
class RegexCli : public ::testing::Test {
protected:
    void SetUp() override {
        WriteBytes(dir / "p.csv",
                   "Name;Code;Mail\r\n"
                   "Doe, John;AB1234;john@example.com\r\n"
                   "Roe, Jane;ab12;jane@example.org\r\n"
                   "M\xC3\xBCller, J\xC3\xBCrgen;CD5678;jm@EXAMPLE.com\r\n");
        path = (dir / "p.csv").string();
    }
    CliRun Run(std::vector<std::string> options) {
        std::vector<std::string> args{"dump"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(path);
        return RunCli(dir, args);
    }
    std::string Dump(std::vector<std::string> options) {
        CliRun r = Run(std::move(options));
        EXPECT_EQ(r.status, 0) << r.err;
        return Records(r.out);
    }
    TempDir dir;
    std::string path;
};

TEST_F(RegexCli, FilterTextsAreExpressions) {
    EXPECT_EQ(Dump({"--filter-regex", "--filter-case", "--filter", "Code=^[A-Z]{2}\\d{4}$"}),
              "[\"Doe, John\",\"AB1234\",\"john@example.com\"]\n"
              "[\"M" U_UML "ller, J" U_UML "rgen\",\"CD5678\",\"jm@EXAMPLE.com\"]\n");
    // Without --filter-case letters match either case; anywhere in the field.
    EXPECT_EQ(Dump({"--filter", "Mail=@example\\.com$", "--filter-regex", "--filter", "Code=^ab"}),
              "[\"Doe, John\",\"AB1234\",\"john@example.com\"]\n");
    // A UTF-8 letter is one character, unless the table is read byte by byte.
    EXPECT_EQ(Dump({"--filter-regex", "--filter", "Name=^M.ller"}),
              "[\"M" U_UML "ller, J" U_UML "rgen\",\"CD5678\",\"jm@EXAMPLE.com\"]\n");
    EXPECT_EQ(Dump({"--filter-regex", "--filter", "Name=^M.ller", "--regex-encoding", "Windows-1252"}), "");
    // A file in Windows-1252 is read byte by byte without being told.
    WriteBytes(dir / "w.csv", "Name;City\r\nM\xFCller;Graz\r\nMeier;Wien\r\n");
    CliRun r = RunCli(dir, {"dump", "--filter-regex", "--filter", "Name=^M.ller$", (dir / "w.csv").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Records(r.out), "[\"M\xC3\xBCller\",\"Graz\"]\n");
}

TEST_F(RegexCli, WhereMatchesWithNotAndCase) {
    EXPECT_EQ(Dump({"--where", "Mail:matches:\\.com$", "--and-where", "Code:not-matches/case:^[a-z]"}),
              "[\"Doe, John\",\"AB1234\",\"john@example.com\"]\n"
              "[\"M" U_UML "ller, J" U_UML "rgen\",\"CD5678\",\"jm@EXAMPLE.com\"]\n");
    EXPECT_EQ(Dump({"--where", "Mail:matches/case:@example\\.com$"}),
              "[\"Doe, John\",\"AB1234\",\"john@example.com\"]\n");
    EXPECT_EQ(Dump({"--where", "Code:matches:^(ab|cd)\\d{2}$"}),
              "[\"Roe, Jane\",\"ab12\",\"jane@example.org\"]\n");
}

TEST_F(RegexCli, ReplaceWithGroupsInConvertAndDump) {
    const std::string out = (dir / "o.csv").string();
    CliRun r = RunCli(dir, {"convert", "--replace", "Name:^(\\w+), (\\w+)$:$2 $1", "--replace",
                            "Mail:(?<user>[^@]+)@(?i)example\\.:${user} at example.", path, out});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(out),
              "Name;Code;Mail\r\n"
              "John Doe;AB1234;john at example.com\r\n"
              "Jane Roe;ab12;jane at example.org\r\n"
              "J\xC3\xBCrgen M\xC3\xBCller;CD5678;jm at example.com\r\n");
    EXPECT_NE(r.err.find("3 replacement(s) in Name."), std::string::npos) << r.err;
    // After the filters, only what passed; the replacement may hold ':', the
    // expression "\:" for one.
    EXPECT_EQ(Dump({"--filter", "Code=ab", "--replace", "2:(\\d)(\\d)$:$2:$1", "--replace",
                    "Mail:^([a-z]+)\\:?@:$1 at "}),
              "[\"Doe, John\",\"AB124:3\",\"john at example.com\"]\n"
              "[\"Roe, Jane\",\"ab2:1\",\"jane at example.org\"]\n");
}

TEST_F(RegexCli, BadExpressionsExitWithTheEngineMessage) {
    struct Case {
        std::vector<std::string> options;
        const char* message;
    };
    const Case cases[] = {
        {{"--filter-regex", "--filter", "Code=(ab"},
         "--filter Code: missing closing parenthesis at character 4"},
        {{"--where", "Code:matches:a{2,1}"},
         "--where Code: numbers out of order in {} quantifier at character 6"},
        {{"--replace", "Name:(\\w+):$2"}, "--replace Name: The expression has no group 2 at character 1"},
        {{"--replace", "Name:(\\w+):${who}"}, "--replace Name: The expression has no group named who"},
        {{"--replace", "Name:only"}, "--replace: COL:RE:REPLACEMENT expected"},
        {{"--regex-encoding", "latin9"}, "--regex-encoding: UTF-8 or Windows-1252 expected"},
    };
    for (const Case& c : cases) {
        CliRun r = Run(c.options);
        EXPECT_EQ(r.status, 2) << c.message << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << c.message;
    }
    CliRun r = Run({"--replace", "Nope:a:b"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Nope"), std::string::npos);
}

}  // namespace
