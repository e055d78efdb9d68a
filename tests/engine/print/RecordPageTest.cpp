/*
 * Tests the layout that prints one record per page, with the field names in a label column and the
 * values beside them. Each test sets the options, fills the table and calls Begin, which measures
 * and counts the pages; PrintPage then draws into a RecordingCanvas whose operations are compared
 * with exact positions. Begin has to be repeated after a change of options or flags, as the tests
 * do, for the new layout to take effect.
 */
#include <gtest/gtest.h>

#include "PrintFixture.h"
#include "RecordingCanvas.h"
#include "engine/base/Strings.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// Canvas as in the table page tests (scale 6, line height 60, 50 lines, frame
// x0 = 120, y0 = 120). The screen font measures 9 pixels a byte, so the label
// column is ("Name" + "MMMM") 72 x 6 = 432 wide and the value column
// 100 x 6 + " : " (3 x 30) = 690.
struct RecordPage : ::testing::Test {
    Table table;
    PrintOptions options;
    RecordingCanvas canvas;
    ScriptedMessages messages;
    // Declared after the table and the options because members are initialised in this order and
    // the printer is built from both. Tests change the options later, and the next Begin picks
    // that up.
    TablePrinter printer{table, options};

    void SetUp() override {
        table.SetMessages(&messages);
        // Stands in for the screen font. Label widths are measured in screen pixels and then
        // scaled, so this must differ from the canvas's own 30 units a byte for a mix-up to show.
        table.textWidth = [](std::string_view s) { return static_cast<int>(s.size()) * 9; };
        options.printSingleRecord = true;
    }
    void Make(int rows) { FillTable(table, {"Name", "Age", "City"}, {100, 50, 80}, rows); }
    int Begin(bool selection = false) {
        PrintRequest r = FixedRequest();
        r.printSelection = selection;
        // Six different values, so that a swapped background or text colour cannot pass unnoticed.
        r.colors = PrintColors{0x0000AA, 0x0000BB, 0x0000CC, 0x00AA00, 0x00BB00, 0x00CC00};
        return printer.Begin(canvas, r);
    }
    std::vector<CanvasOp> Dotted() const {
        std::vector<CanvasOp> out;
        for (const CanvasOp& op : canvas.Of(OpKind::Line))
            if (op.pen.style == PenStyle::Dotted) out.push_back(op);
        return out;
    }
};

// The title carries the record's number in the table and the page's number within the print:
// selected indexes 4 and 9 become records 5 and 10 on pages 1 and 2.
TEST_F(RecordPage, SelectionPrintsOnePagePerSelectedRecord) {
    Make(12);
    table.SetSelected(4, true);
    table.SetSelected(9, true);
    ASSERT_EQ(Begin(true), 0);
    const PrintLayout& L = printer.Layout();
    EXPECT_EQ(L.pageCount, 2);
    EXPECT_EQ(L.labelWidth, 432);
    EXPECT_EQ(L.valueWidth, 690);
    EXPECT_EQ(L.totalWidth, 1122);
    EXPECT_EQ(L.lineNumberWidth, 0);

    ASSERT_EQ(printer.PrintPage(canvas, 1), 0);
    const CanvasOp* title = canvas.FindText("data - Record n. 5 - Page 1 / 2");  // no date here
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->rect, (CanvasRect{120, 120, 4680, 180}));
    EXPECT_EQ(title->layout.v, VAlign::Center);
    const CanvasOp* label = canvas.FindText("Name");
    const CanvasOp* value = canvas.FindText("r4c0");
    ASSERT_TRUE(label && value);
    // Fields start two lines below the title's top, 120 + 2 x 60 = 240. The label ends at 120 +
    // 432 = 552, where the value begins and runs 690 further to 1242.
    EXPECT_EQ(label->rect, (CanvasRect{120, 240, 552, 300}));
    EXPECT_EQ(value->rect, (CanvasRect{552, 240, 1242, 300}));
    EXPECT_TRUE(value->layout.clip);
    for (const CanvasOp* cell : {label, value}) {
        EXPECT_EQ(cell->layout.inset, 2 * 6);
        EXPECT_TRUE(cell->layout.markCut);
    }
    EXPECT_FALSE(title->layout.markCut);
    EXPECT_NE(canvas.FindText("r4c2"), nullptr);
    // The footer sits where the table layout puts it.
    EXPECT_EQ(canvas.FindText("Corvanth MIRELO")->rect, (CanvasRect{120, 3420, 4680, 3480}));
    EXPECT_TRUE(canvas.Balanced());

    canvas.Clear();
    ASSERT_EQ(printer.PrintPage(canvas, 2), 0);
    EXPECT_NE(canvas.FindText("data - Record n. 10 - Page 2 / 2"), nullptr);
    EXPECT_NE(canvas.FindText("r9c1"), nullptr);
    // A page past the last one is refused with -1.
    EXPECT_EQ(printer.PrintPage(canvas, 3), -1);

    // Without the selection every list item is a page, and the next dialog knows.
    ASSERT_EQ(Begin(false), 0);
    EXPECT_EQ(printer.Layout().pageCount, 12);
    EXPECT_EQ(printer.Prepare().lastPage, 12);
}

// The separator option has two forms. Without fills each value is preceded by " : "; with fills
// the colon goes and the label's fill stops short of the value, leaving a gap.
TEST_F(RecordPage, SeparatorsGiveColonsWithoutFillAndAGapWithFill) {
    Make(5);
    options.printVertSeparators = true;
    options.printOutline = kOutlineNone;
    ASSERT_EQ(Begin(), 0);
    printer.PrintPage(canvas, 1);
    for (const char* v : {" : r0c0", " : r0c1", " : r0c2"}) EXPECT_NE(canvas.FindText(v), nullptr) << v;
    EXPECT_TRUE(canvas.Of(OpKind::Fill).empty());

    options.printOutline = kOutlineFilled;
    // The operations add up over pages, so the first page has to go before the fills are counted.
    canvas.Clear();
    ASSERT_EQ(Begin(), 0);
    printer.PrintPage(canvas, 2);
    EXPECT_NE(canvas.FindText("r1c0"), nullptr);
    EXPECT_EQ(canvas.FindText(" : r1c0"), nullptr);
    const std::vector<CanvasOp> fills = canvas.Of(OpKind::Fill);
    ASSERT_EQ(fills.size(), 6u);  // label and value of three lines
    // The gap is two screen pixels, 2 x 6 = 12. Only the label's fill is shortened; the value's
    // covers its whole cell.
    EXPECT_EQ(fills[0].rect, (CanvasRect{120, 240, 552 - 12, 300}));
    EXPECT_EQ(fills[1].rect, (CanvasRect{552, 240, 1242, 300}));
    // Label and value share a line's colour, and the lines alternate starting with the odd one.
    const uint32_t backs[] = {0x0000AA, 0x0000AA, 0x0000BB, 0x0000BB, 0x0000AA, 0x0000AA};
    for (size_t k = 0; k < fills.size(); ++k) EXPECT_EQ(fills[k].color, backs[k]) << k;
    EXPECT_EQ(canvas.FindText("Age")->color, 0x00BB00u);
    EXPECT_EQ(canvas.FindText("r1c1")->color, 0x00BB00u);
    EXPECT_EQ(canvas.FindText("City")->color, 0x00AA00u);
}

// A line sits 12 units above the bottom of its field, so the first is at 288 + 72 - 12 = 348.
TEST_F(RecordPage, DottedLinesUnderEveryFieldButTheLastColumn) {
    Make(2);
    options.printOutline = kOutlineLines;  // line height 72, y0 144, fields from 288
    ASSERT_EQ(Begin(), 0);
    printer.PrintPage(canvas, 1);
    std::vector<CanvasOp> dotted = Dotted();
    ASSERT_EQ(dotted.size(), 2u);  // under Name and Age, not under City
    EXPECT_EQ(dotted[0].y0, 288 + 72 - 12);
    EXPECT_EQ(dotted[1].y0, 288 + 144 - 12);
    EXPECT_EQ(dotted[1].x0, 120);
    EXPECT_EQ(dotted[1].x1, 120 + printer.Layout().totalWidth);

    // With the last column left out, the last printed field gets its line.
    {
        // It is the table's last column that goes without a line, not the last one printed.
        // Leaving out City therefore still gives two lines, under Name and Age.
        ColumnFlags f_ = table.PrintColumnFlags();
        f_[2] = false;
        table.SetPrintColumnFlags(f_);
    }
    canvas.Clear();
    ASSERT_EQ(Begin(), 0);
    printer.PrintPage(canvas, 1);
    dotted = Dotted();
    ASSERT_EQ(dotted.size(), 2u);
    EXPECT_EQ(dotted[1].y0, 288 + 144 - 12);
    EXPECT_EQ(canvas.FindText("City"), nullptr);
}

// Fields that do not fit are dropped and do not run on to another page: page 2 is still the second
// record, without its third field.
TEST_F(RecordPage, FieldsBeyondLinesPerPageAreCut) {
    Make(2);
    options.printMarginTop = 26;
    options.printMarginBottom = 26;  // (3600 - 60 x 58) / 60 = 2 lines
    ASSERT_EQ(Begin(), 0);
    EXPECT_EQ(printer.Layout().linesPerPage, 2);
    printer.PrintPage(canvas, 2);
    EXPECT_NE(canvas.FindText("r1c0"), nullptr);
    EXPECT_NE(canvas.FindText("r1c1"), nullptr);
    EXPECT_EQ(canvas.FindText("r1c2"), nullptr);
    EXPECT_EQ(canvas.FindText("City"), nullptr);
}

// Counting the unprinted name would give (18 + 4) x 9 x 6 = 1188 instead of 378. The value column
// takes the widest printed column, 300 x 6, plus 90 for " : ".
TEST_F(RecordPage, LabelColumnIsTheWidestPrintedNameWithMMMMOnScreen) {
    FillTable(table, {"a", "a much longer name", "mid"}, {10, 20, 300}, 1);
    {
        ColumnFlags f_ = table.PrintColumnFlags();
        f_[1] = false;
        table.SetPrintColumnFlags(f_);
    }  // not printed, not measured
    ASSERT_EQ(Begin(), 0);
    EXPECT_EQ(printer.Layout().labelWidth, (3 + 4) * 9 * 6);
    EXPECT_EQ(printer.Layout().valueWidth, 300 * 6 + 90);
}

// Here an empty table is refused with -2, while the table layout prints a page with header and
// footer for it.
TEST_F(RecordPage, NothingToPrintSaysSoAndDrawsNothing) {
    struct Case {
        int rows;
        bool selection;
    } cases[] = {{0, false}, {4, true}};  // an empty table; the selection chosen but empty
    for (const Case& c : cases) {
        // A table and message list for each case, so that the count of shown messages starts from
        // zero.
        Table t;
        ScriptedMessages m;
        t.SetMessages(&m);
        FillTable(t, {"A"}, {50}, c.rows);
        TablePrinter p(t, options);
        PrintRequest r = FixedRequest();
        r.printSelection = c.selection;
        EXPECT_EQ(p.Begin(canvas, r), -2) << c.rows;
        EXPECT_EQ(p.Layout().pageCount, 0);
        ASSERT_EQ(m.shown.size(), 1u);
        EXPECT_EQ(m.shown[0].text, Str(S_PRINT_NO_RECORD));
        canvas.Clear();
        EXPECT_EQ(p.PrintPage(canvas, 1), -1);
        EXPECT_TRUE(canvas.ops.empty());
    }
}

// The top margin of 60 lines already takes the whole page, 3600 / 60. This failure returns -1,
// apart from the -2 for having no records, and its message names the top and bottom margins.
TEST_F(RecordPage, MarginsWithoutALineFailBeforeAnyPage) {
    Make(3);
    options.printMarginTop = 60;
    EXPECT_EQ(Begin(), -1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, StrFormat(Str(S_PRINT_NO_RECORD_LINE), 60, 2));
    EXPECT_EQ(printer.PrintPage(canvas, 1), -1);
}

}  // namespace
