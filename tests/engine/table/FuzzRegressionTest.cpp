// Replays what the fuzzers of the header, the companion file, pasting, the sort
// kinds and load-save-load once found failing, and their seeds, with the fuzzers'
// own checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../../../fuzz/CompanionHarness.h"
#include "../../../fuzz/HeaderHarness.h"
#include "../../../fuzz/PasteHarness.h"
#include "../../../fuzz/RoundTripHarness.h"
#include "../../../fuzz/SortKindHarness.h"
#include "TestSupport.h"

using namespace mirelo::test;

namespace {

TEST(FuzzRegression, FindingsAndSeedsOfEveryTargetPass) {
    struct Target {
        const char* folder;
        std::string (*run)(std::string_view);
    };
    const Target targets[] = {
        {"header", mirelo::fuzz::RunHeader},       {"companion", mirelo::fuzz::RunCompanion},
        {"paste", mirelo::fuzz::RunPaste},         {"sortkinds", mirelo::fuzz::RunSortKinds},
        {"roundtrip", mirelo::fuzz::RunRoundTrip},
    };
    for (const Target& t : targets) {
        for (const char* kind : {"regressions", "corpus"}) {
            auto dir = SourceDir() / "fuzz" / kind / t.folder;
            if (!std::filesystem::exists(dir)) continue;
            for (const auto& e : std::filesystem::directory_iterator(dir)) {
                SCOPED_TRACE(e.path().string());
                EXPECT_EQ(t.run(ReadBytes(e.path())), "");
            }
        }
    }
}

}  // namespace
