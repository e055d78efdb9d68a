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
    CliRun r = RunCli(dir, {"dump", "--filter", "Nope=a", path});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Nope"), std::string::npos);
}

}  // namespace
