// Status panes, the Delimiters dialog's rules, the command line, recent files and
// the documents bar's numbering.
#include <gtest/gtest.h>

#include <set>

#include "engine/app/CMyCmd.h"
#include "engine/app/CommandIds.h"
#include "engine/app/DelimiterRules.h"
#include "engine/app/DocumentButtons.h"
#include "engine/app/RecentFiles.h"
#include "engine/app/StatusPanes.h"
#include "engine/base/Strings.h"
#include "engine/table/Table.h"

using namespace mirelo;

namespace {

TEST(StatusPanesTest, TextsWithAndWithoutTable) {
    // A quote of 0 is shown as a blank, so the text keeps its width whether or not a quote is set.
    EXPECT_EQ(FormatPaneText(FormatChars{}, 1), " ; :   1");
    EXPECT_EQ(FormatPaneText(FormatChars{',', '|', '"'}, 3), " , | \" 3");
    // The focused index counts from 0 and is shown from 1, so 2 becomes 3. The figure after the
    // dash is the sum 10 + 15 = 25; it is left out when the third argument is 0, and a focus of -1
    // shows as 0.
    EXPECT_EQ(PositionPaneText(2, 10, 15), "3/10 - 25");
    EXPECT_EQ(PositionPaneText(-1, 10, 0), "0/10");
    EXPECT_EQ(SelectedPaneText(12), " Sel: 12");

    StatusPaneTexts none = StatusPanesFor(nullptr, FormatChars{});
    EXPECT_EQ(none.modified, "");
    EXPECT_EQ(none.position, "");
    EXPECT_EQ(none.selected, "");
    // The last figure is the save format plus one, which leaves 0 to mean that there is no table.
    // Further down, format 2 shows as 3.
    EXPECT_EQ(none.format, " ; :   0");

    Table t;
    t.CreateColumns({"a"});
    for (int i = 0; i < 4; ++i) {
        std::vector<std::string_view> f{"x"};
        ASSERT_EQ(t.InsertRecord(i, f), 0);
    }
    t.SetFocus(1);
    t.SetSelected(1, true);
    t.SetSelected(3, true);
    t.MarkModified();
    t.SetSaveFormat(2);
    StatusPaneTexts p = StatusPanesFor(&t, FormatChars{});
    EXPECT_EQ(p.modified, "*");
    EXPECT_EQ(p.position, "2/4");
    EXPECT_EQ(p.selected, " Sel: 2");
    EXPECT_EQ(p.format, " ; :   3");
}

TEST(DelimiterRulesTest, Validation) {
    struct Case {
        const char *data, *header, *quote;
        bool valid;
    };
    // The row with ";x" and ";y" fails because the first character of a box is what counts, and
    // both are ';'. A minus sign is refused as either delimiter but accepted as the quote.
    const Case cases[] = {
        {";", ":", "", true},
        {";", ";", "", false},
        {"", ":", "", false},
        {";", "", "", false},
        {";", ":", ";", false},
        {";", ":", ":", false},
        {",", ":", "\"", true},
        {";x", ";y", "", false},
        {"\t", ":", "'", true},
        // Widths and sort kinds are signed decimals: no delimiter may cut them.
        {";", "-", "", false},
        {"-", ":", "", false},
        {";", "7", "", false},
        {"0", ":", "", false},
        {";", ":", "-", true},
        {";", ":", "\n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DelimitersValid(c.data, c.header, c.quote), c.valid) << c.data << c.header << c.quote;
    // The reason given, also by the characters the command line takes.
    EXPECT_EQ(DelimiterProblem(";", ";", ""), S_DELIMITERS_EQUAL);
    EXPECT_EQ(DelimiterProblem(FormatChars{';', ':', ';'}), S_QUOTE_IS_DELIMITER);
    EXPECT_EQ(DelimiterProblem(FormatChars{';', '-', 0}), S_DELIMITER_NUMBER_SIGN);
    // 0 means that there is no problem; other results are string ids naming the reason.
    EXPECT_EQ(DelimiterProblem(FormatChars{';', ':', 0}), 0);
    FormatChars f = DelimitersFromBoxes(",x", "|", "");
    EXPECT_EQ(f.delimiter, ',');
    EXPECT_EQ(f.headerDelimiter, '|');
    EXPECT_EQ(f.quote, 0);
}

TEST(CMyCmdTest, OptionMarksAreStrippedButPathsStayWhole) {
    std::set<std::string> files{"/data/a.csv", "-odd.csv"};
    // The set plays the part of the disk: the callback answers whether a path exists, and no real
    // file is touched.
    CMyCmd cmd([&](const std::string& p) { return files.count(p) > 0; });
    auto paths =
        cmd.Paths({"/x.csv", "-y.csv", "/data/a.csv", "/data/missing.csv", "-odd.csv", "", "-", "plain.csv"});
    // "/x.csv" loses its mark because no such file exists, while "-odd.csv" exists and stays
    // whole. "/data/missing.csv" is kept whole although it does not exist. The empty argument and
    // the lone "-" give no path.
    std::vector<std::string> expected{"x.csv",    "y.csv",    "/data/a.csv", "/data/missing.csv",
                                      "-odd.csv", "plain.csv"};
    EXPECT_EQ(paths, expected);
}

TEST(RecentFilesTest, MostRecentFirstWithoutRepeatsAndCapped) {
    RecentFiles r(3);
    // The list goes a; b a; c b a; then b moves to the front, giving b c a; adding d pushes out a,
    // the oldest, at the cap of 3.
    for (const char* p : {"a", "b", "c", "b", "d"}) r.Add(p);
    EXPECT_EQ(r.Entries(), (std::vector<std::string>{"d", "b", "c"}));
    r.Remove("b");
    EXPECT_EQ(r.Entries(), (std::vector<std::string>{"d", "c"}));
    // A capacity of 0 is valid and keeps nothing.
    RecentFiles none(0);
    none.Add("a");
    EXPECT_TRUE(none.Entries().empty());
    RecentFiles stored(2);
    // The empty entry is skipped and the second x dropped before the cap of 2 applies, so y still
    // fits and z does not.
    stored.Assign({"", "x", "x", "y", "z"});
    EXPECT_EQ(stored.Entries(), (std::vector<std::string>{"x", "y"}));
}

TEST(DocumentButtonsTest, ClosingTheMiddleOfThreeRenumbers) {
    // The addresses of these integers serve as document identities; their values play no part.
    int a = 0, b = 0, c = 0, failed = 0;
    DocumentButtons bar;
    EXPECT_EQ(bar.Add(&a, "a"), ID_DOCBAR_FIRST);
    EXPECT_EQ(bar.Add(&b, "b"), ID_DOCBAR_FIRST + 1);
    EXPECT_EQ(bar.Add(&c, "c"), ID_DOCBAR_FIRST + 2);
    // In these calls the second argument is the number of documents left once the removal is done.
    bar.Remove(&b, 2);
    ASSERT_EQ(bar.Count(), 2);
    // Command ids follow the position: c had the id FIRST + 2 and now answers to FIRST + 1, so an
    // id must not be kept across a removal.
    EXPECT_EQ(bar.IndexOfCommand(ID_DOCBAR_FIRST + 1), 1);
    EXPECT_EQ(bar.At(1).document, &c);
    EXPECT_EQ(bar.IndexOfCommand(ID_DOCBAR_FIRST + 2), -1);
    EXPECT_TRUE(bar.Rename(&c, "c2"));
    EXPECT_EQ(bar.At(1).text, "c2");
    // A document whose load failed: its window is gone, its button goes with the next removal.
    bar.Add(&failed, "f");
    // Null matches no button; with three buttons and a count of 2, the surplus one goes.
    bar.Remove(nullptr, 2);
    EXPECT_EQ(bar.Count(), 2);
    EXPECT_TRUE(bar.Visible(true));
    EXPECT_FALSE(bar.Visible(false));
    bar.Remove(&a, 1);
    bar.Remove(&c, 0);
    // Even when the bar is wanted, it is not visible without buttons.
    EXPECT_FALSE(bar.Visible(true));
}

}  // namespace
