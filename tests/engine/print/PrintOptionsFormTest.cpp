/*
 * Checks the logic behind the print options and colours dialogs without opening a window. A form
 * is filled from the table's print flags and the PrintOptions, edited as a user would, and stored
 * back into both; margins travel as text and are parsed on the way back. The colours dialog works
 * on its own copy, which the caller receives through Accept.
 */
#include <gtest/gtest.h>

#include "PrintFixture.h"
#include "engine/print/ColorsDialogState.h"
#include "engine/print/PrintOptionsForm.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// Line numbers depend on the single record choice alone. Separators are offered for single records
// with whatever outline, and for the table only when its rows are filled.
TEST(PrintOptionsForm, EnablingRuleKeepsLineNumbersToTheTableAndSeparatorsToFillsOrRecords) {
    struct Case {
        bool single;
        int outline;
        bool lineNumbers, separators;
    } cases[] = {
        {false, kOutlineNone, true, false},  {false, kOutlineLines, true, false},
        {false, kOutlineFilled, true, true}, {true, kOutlineNone, false, true},
        {true, kOutlineLines, false, true},  {true, kOutlineFilled, false, true},
    };
    for (const Case& c : cases) {
        PrintOptionsEnabling e = PrintOptionsEnablingRule(c.single, c.outline);
        EXPECT_EQ(e.lineNumbers, c.lineNumbers) << c.single << " " << c.outline;
        EXPECT_EQ(e.vertSeparators, c.separators) << c.single << " " << c.outline;
    }
}

// The whole text has to be one number, apart from spaces around it and one sign: "3x" gives 0, not
// 3. A number too large for an int also gives 0 instead of a clamped or wrapped value.
TEST(PrintOptionsForm, MarginTextsReadAsSignedNumbersOrZero) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"2", 2},   {"-1", -1}, {" 12 ", 12}, {"+7", 7},          {"", 0}, {"abc", 0}, {"3x", 0},
                 {"1.5", 0}, {"-", 0},   {"--2", 0},   {"99999999999", 0}, {"0", 0}};
    for (const Case& c : cases) EXPECT_EQ(ParseMargin(c.text), c.value) << '"' << c.text << '"';
}

TEST(PrintOptionsForm, OpensWithTheOptionsAndStoresOnlyIntoThePrintFlags) {
    Table table;
    FillTable(table, {"a", "b", "c"}, {10, 10, 10}, 0);
    // The display order becomes c, a, b. The print flags go by display position, so clearing flag
    // 1 below unchecks "a", not "b".
    ASSERT_TRUE(table.SetColumnOrder({2, 0, 1}));
    {
        ColumnFlags f_ = table.PrintColumnFlags();
        f_[1] = false;
        table.SetPrintColumnFlags(f_);
    }
    PrintOptions options;
    EXPECT_EQ(options, PrintOptions{});
    EXPECT_TRUE(options.printDate);
    EXPECT_EQ(options.printOutline, kOutlineFilled);

    PrintOptionsForm f = OpenPrintOptionsForm(table, options);
    EXPECT_EQ(f.names, (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(f.checked, (std::vector<bool>{true, false, true}));
    // The order is top, left, bottom, right.
    EXPECT_EQ(f.margins, (std::array<std::string, 4>{"2", "4", "2", "4"}));
    EXPECT_TRUE(f.date);
    EXPECT_EQ(f.outline, kOutlineFilled);

    f.checked = {false, true, false};
    f.singleRecord = true;
    f.lineNumbers = true;  // kept although greyed out
    f.date = false;
    f.vertSeparators = true;
    f.outline = kOutlineLines;
    // One text of each sort: negative, unreadable, plain and with a leading space. They are stored
    // as -1, 0, 10 and 3.
    f.margins = {"-1", "x", "10", " 3"};
    StorePrintOptionsForm(f, table, options);
    EXPECT_FALSE(table.PrintColumnFlags()[0]);
    EXPECT_TRUE(table.PrintColumnFlags()[1]);
    EXPECT_FALSE(table.PrintColumnFlags()[2]);
    // Printing and exporting keep separate column choices, so storing this form must leave the
    // export flags as they were.
    for (int p = 0; p < 3; ++p) EXPECT_TRUE(table.ExportColumnFlags()[static_cast<size_t>(p)]);
    EXPECT_TRUE(options.printSingleRecord);
    EXPECT_TRUE(options.printLineNumbers);
    EXPECT_FALSE(options.printDate);
    EXPECT_TRUE(options.printVertSeparators);
    EXPECT_EQ(options.printOutline, kOutlineLines);
    EXPECT_EQ(options.printMarginTop, -1);
    EXPECT_EQ(options.printMarginLeft, 0);
    EXPECT_EQ(options.printMarginBottom, 10);
    EXPECT_EQ(options.printMarginRight, 3);
    EXPECT_EQ(OpenPrintOptionsForm(table, options).margins[kMarginTop], "-1");
}

TEST(ColorsDialog, DefaultChangesOnlyTheWorkingCopyUntilOk) {
    // The members run odd, even and header backgrounds, then the three text colours in the same
    // order, so the header pairs text 6 with background 3.
    PrintColors frame{1, 2, 3, 4, 5, 6};
    ColorsDialogState dialog(frame);
    EXPECT_EQ(dialog.Sample(ColorsSampleRow::Header).text, 6u);
    EXPECT_EQ(dialog.Sample(ColorsSampleRow::Header).background, 3u);
    EXPECT_EQ(dialog.Sample(ColorsSampleRow::OddLines).background, 1u);
    EXPECT_EQ(dialog.Sample(ColorsSampleRow::EvenLines).text, 5u);
    dialog.Default();
    // Cancel: the frame keeps its own colours.
    EXPECT_EQ(frame, (PrintColors{1, 2, 3, 4, 5, 6}));
    const PrintColors d = dialog.Accept();
    EXPECT_EQ(d.backHead, 0xFFFFFFu);
    EXPECT_EQ(d.backOdd, 0xE6E6E6u);
    EXPECT_EQ(d.backEven, 0xFFFFFFu);
    // The OR is zero only if all three text colours are black.
    EXPECT_EQ(d.foreHead | d.foreOdd | d.foreEven, 0u);
    dialog.Set(PrintColorSlot::ForeEven, 0x0000FF);
    EXPECT_EQ(dialog.Accept().foreEven, 0x0000FFu);
    EXPECT_EQ(dialog.Sample(ColorsSampleRow::EvenLines).text, 0x0000FFu);
}

// Each slot writes a different number, so two slots reaching the same member would show. The slots
// run header, odd, even, background before text: the header background gets 100 and the even text
// 105.
TEST(ColorsDialog, SlotsNameTheirSettingsAndReachTheirMember) {
    PrintColors c;
    uint32_t v = 100;
    for (PrintColorSlot s : kPrintColorSlots) PrintColorAt(c, s) = v++;
    EXPECT_EQ(c, (PrintColors{102, 104, 100, 103, 105, 101}));
    EXPECT_STREQ(PrintColorSettingName(PrintColorSlot::BackOdd), "BackOdd");
    EXPECT_STREQ(PrintColorSettingName(PrintColorSlot::ForeHead), "ForeHead");
}

}  // namespace
