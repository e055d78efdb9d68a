/*
 * Covers how a table finds its helper, a second table whose name comes from its own, and what is
 * offered from it. The helper is looked for among the open documents or on disk, and the values of
 * one of its columns then become a list with one entry preselected.
 */
#include <gtest/gtest.h>

#include "EditTestTable.h"
#include "TestSupport.h"
#include "engine/edit/HelperList.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

TEST(Helper, FileNames) {
    EXPECT_EQ(HelperFileName("/data/Stock.csv"), "/data/STOCK_HELPER.CSV");
    // Both ".CSV" in the file name are replaced, while the folder keeps its spelling and its own
    // ".csv".
    EXPECT_EQ(HelperFileName("/Data.csv/x.CSV.csv"), "/Data.csv/X_HELPER.CSV_HELPER.CSV");
    EXPECT_EQ(HelperFileName("/data/data.txt"), "/data/DATA.TXT");
    EXPECT_EQ(HelperFileName("Untitled"), "UNTITLED");
}

TEST(Helper, FindsTheOpenHelperIgnoringCaseOfTheFileName) {
    std::vector<std::string> open = {"/data/Stock.csv", "/other/stock_helper.csv", "/data/Stock_helper.csv",
                                     "/data/STOCK_HELPER.CSV"};
    // Entry 1 has the right name in the wrong folder. Entries 2 and 3 both match, and the first
    // one wins.
    EXPECT_EQ(FindHelperDocument("/data/Stock.csv", open), 2);
    EXPECT_EQ(FindHelperDocument("/data/Other.csv", open), -1);
    // Without ".CSV" in its name a table is its own helper.
    std::vector<std::string> txt = {"/data/data.txt"};
    EXPECT_EQ(FindHelperDocument("/data/data.txt", txt), 0);
}

TEST(Helper, FileOnDiskFoundWhateverTheCaseOfItsName) {
    TempDir dir;
    WriteBytes(dir / "x.csv", "a\n");
    EXPECT_EQ(HelperFileOnDisk((dir / "x.csv").string()), "");  // no helper yet
    WriteBytes(dir / "x_helper.csv", "a\n");
    EXPECT_EQ(HelperFileOnDisk((dir / "x.csv").string()), (dir / "x_helper.csv").string());
    WriteBytes(dir / "data.txt", "a\n");
    EXPECT_EQ(HelperFileOnDisk((dir / "data.txt").string()), "");  // not its own helper
}

TEST(Helper, ValuesAndPreselection) {
    Table helper;
    FillTable(helper, {"a", "b"}, {{"x", "Milan"}, {"", ""}, {"y", "Munich"}, {"z", "Milan"}, {"w", "mira"}});
    // Empty values are skipped, but unlike the list of a column's own values this one keeps
    // duplicates and the record order.
    EXPECT_EQ(HelperValues(helper, 1), (std::vector<std::string>{"Milan", "Munich", "Milan", "mira"}));
    EXPECT_TRUE(HelperValues(helper, 2).empty());  // the helper has fewer columns
    auto v = HelperValues(helper, 1);
    EXPECT_EQ(HelperPreselection(v, "MU"), 1);
    // Passes over both Milan entries to "mira" at 3. Case does not count, and an empty text or one
    // without a match gives 0.
    EXPECT_EQ(HelperPreselection(v, "mir"), 3);
    EXPECT_EQ(HelperPreselection(v, "q"), 0);
    EXPECT_EQ(HelperPreselection(v, ""), 0);
}

}  // namespace
