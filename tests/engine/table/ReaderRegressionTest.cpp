// Replays every input the reader's fuzzer ever found failing, with the fuzzer's checks.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../../fuzz/ReaderHarness.h"
#include "TestSupport.h"

using namespace mirelo::test;

namespace {

TEST(ReaderRegression, FuzzFindingsStayFixed) {
    auto dir = SourceDir() / "fuzz" / "regressions";
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no saved findings";
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (!e.is_regular_file() || e.path().filename() == "README") continue;
        SCOPED_TRACE(e.path().filename().string());
        EXPECT_EQ(mirelo::fuzz::RunReader(ReadBytes(e.path())), "");
    }
}

// Inputs that exercise the degenerate corners the fuzzer starts from.
TEST(ReaderRegression, DegenerateFormatCharacters) {
    const std::vector<std::string> inputs = {
        std::string(";;;\x01", 4) + "a;b\n;;;\n'''\n",
        std::string("\n:'\x05", 4) + "a\nb\n",
        std::string("\r:\r\x09", 4) + "a\rb\r\n\r\r\n",
        std::string("'':\x02", 4) + "'a'';'\n'''\n",
        std::string(";:\0\x1d", 4) + std::string("x;\0;y\r\r\n\n\n", 11),
    };
    for (const auto& in : inputs) EXPECT_EQ(mirelo::fuzz::RunReader(in), "");
}

}  // namespace
