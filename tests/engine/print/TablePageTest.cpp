/*
 * Tests the table layout: title, column header, rows and footer on each page. Begin turns the
 * options, the column widths and the canvas metrics into a PrintLayout, PrintPage draws one page
 * from it, and End closes the job while Prepare still remembers its page count. Positions are
 * worked out by hand from the canvas's fixed metrics and compared exactly. The tests change the
 * options between runs and call Begin again each time, since the layout is computed there.
 */
#include <gtest/gtest.h>

#include <climits>

#include "PrintFixture.h"
#include "RecordingCanvas.h"
#include "engine/base/Strings.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// Default canvas: 600 dpi over a 96 dpi screen (scale 6), line height 50 + 10,
// page 4800 x 3600: with margins 2 and 2, (3600 - 60 x 10) / 60 = 50 lines.
// Frame: x0 = 4 x 30 = 120, x1 = 4800 - 120 = 4680, y0 = 2 x 60 = 120.
struct TablePage : ::testing::Test {
    Table table;
    PrintOptions options;
    RecordingCanvas canvas;
    ScriptedMessages messages;
    // Must stay below the table and the options, which it is built from; members are initialised
    // in the order of declaration.
    TablePrinter printer{table, options};

    void SetUp() override { table.SetMessages(&messages); }
    void Make(int rows) { FillTable(table, {"Name", "Age", "City"}, {100, 50, 80}, rows); }
    int Begin(PrintRequest r = FixedRequest()) { return printer.Begin(canvas, r); }
    // The texts drawn in rectangles at row top y, in order.
    std::vector<std::string> RowTexts(int y) const {
        std::vector<std::string> out;
        // Column headers, row cells and the footer are drawn in rectangles. The title is drawn at
        // a point, so it does not turn up here.
        for (const CanvasOp& op : canvas.ops)
            if (op.kind == OpKind::TextInRect && op.rect.top == y) out.push_back(op.text);
        return out;
    }
};

// Of the 60 lines on a page, 4 are margins and 6 are fixed: the title, a gap, the header and a gap
// above the rows, then a gap and the footer below. That leaves 50, and 120 records need 3 pages,
// the last with 20 rows.
TEST_F(TablePage, HundredTwentyRecordsAtFiftyLinesGiveThreePagesWithTheFooterInOnePlace) {
    Make(120);
    EXPECT_EQ(printer.Prepare().lastPage, 0);  // no earlier print
    ASSERT_EQ(Begin(), 0);
    const PrintLayout& L = printer.Layout();
    EXPECT_EQ(L.scaleX, 6);
    EXPECT_EQ(L.lineHeight, 60);
    EXPECT_EQ(L.digitWidth, 30);
    EXPECT_EQ(L.linesPerPage, 50);
    EXPECT_EQ(L.recordCount, 120);
    EXPECT_EQ(L.pageCount, 3);
    // In device units, (100 + 50 + 80) x 6 = 1380, while the column widths are given in screen
    // pixels.
    EXPECT_EQ(L.totalWidth, 230 * 6);

    ASSERT_EQ(printer.PrintPage(canvas, 1), 0);
    const std::vector<CanvasOp> footer1 = canvas.Of(OpKind::Line);
    const CanvasOp* foot1 = canvas.FindText("Corvanth MIRELO");
    ASSERT_NE(foot1, nullptr);
    // Copied, because foot1 points into the canvas's list, which Clear empties before the two
    // pages are compared.
    const CanvasRect footRect1 = foot1->rect;
    // The last of 50 rows starts at 360 + 49 x 60 = 3300 and ends at 3360, one line above the
    // footer.
    EXPECT_EQ(RowTexts(360 + 49 * 60), (std::vector<std::string>{"r49c0", "r49c1", "r49c2"}));
    EXPECT_TRUE(canvas.Balanced());

    canvas.Clear();
    ASSERT_EQ(printer.PrintPage(canvas, 3), 0);
    const CanvasOp* title = canvas.FindText("data - Page 3 / 3 - Record 101-120 / 120  -  05/03/2026");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->kind, OpKind::Text);
    EXPECT_EQ(title->x0, 120);
    EXPECT_EQ(title->y0, 120);
    EXPECT_EQ(title->color, 0u);
    // Twenty rows, from record 101 at the first row position.
    EXPECT_EQ(RowTexts(360), (std::vector<std::string>{"r100c0", "r100c1", "r100c2"}));
    EXPECT_EQ(RowTexts(360 + 19 * 60), (std::vector<std::string>{"r119c0", "r119c1", "r119c2"}));
    EXPECT_TRUE(RowTexts(360 + 20 * 60).empty());

    // Rules under the title and the header, then the footer rule: same places
    // as on the full page.
    const std::vector<CanvasOp> lines = canvas.Of(OpKind::Line);
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(footer1.size(), 3u);
    // Each rule lies in the middle of its gap: the title ends at 180, the header at 300 and a full
    // page's rows at 3360, each plus half a line of 30.
    const int ys[] = {210, 330, 3390};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(lines[k].y0, ys[k]);
        EXPECT_EQ(lines[k].y1, ys[k]);
        EXPECT_EQ(lines[k].x0, 120);
        // The rules span the frame between the side margins, although the table itself ends at 120
        // + 1380 = 1500.
        EXPECT_EQ(lines[k].x1, 4680);
        EXPECT_EQ(lines[k].pen.style, PenStyle::Solid);
        EXPECT_EQ(footer1[k].y0, ys[k]);
    }
    const CanvasOp* foot3 = canvas.FindText("Corvanth MIRELO");
    ASSERT_NE(foot3, nullptr);
    EXPECT_EQ(foot3->rect, footRect1);
    EXPECT_EQ(foot3->rect, (CanvasRect{120, 3420, 4680, 3480}));
    EXPECT_EQ(foot3->layout.v, VAlign::Center);

    printer.End();
    // After End no page can be drawn until another Begin.
    EXPECT_EQ(printer.PrintPage(canvas, 1), -1);
    // The next print dialog offers the pages of this one.
    EXPECT_EQ(printer.Prepare().lastPage, 3);
}

// A table without records still counts one page, so that the column names can be printed. Its
// title says 0-0 instead of starting from record 1.
TEST_F(TablePage, EmptyTablePrintsOnePageWithHeaderAndFooter) {
    Make(0);
    ASSERT_EQ(Begin(), 0);
    EXPECT_EQ(printer.Layout().pageCount, 1);
    ASSERT_EQ(printer.PrintPage(canvas, 1), 0);
    EXPECT_NE(canvas.FindText("data - Page 1 / 1 - Record 0-0 / 0  -  05/03/2026"), nullptr);
    EXPECT_EQ(RowTexts(240), (std::vector<std::string>{"Name", "Age", "City"}));
    EXPECT_TRUE(RowTexts(360).empty());
    EXPECT_NE(canvas.FindText("Corvanth MIRELO"), nullptr);
    EXPECT_EQ(printer.PrintPage(canvas, 2), -1);
}

// Only the last extension goes, so "my.data.csv" keeps "my.data". A dot in a directory name does
// not start an extension. Without the date its separator is left out as well.
TEST_F(TablePage, TitleDropsTheExtensionAndTheDateWhenNotAsked) {
    Make(3);
    options.printDate = false;
    ASSERT_EQ(Begin(FixedRequest("my.data.csv")), 0);
    printer.PrintPage(canvas, 1);
    EXPECT_NE(canvas.FindText("my.data - Page 1 / 1 - Record 1-3 / 3"), nullptr);
    EXPECT_EQ(TitleWithoutExtension("data.csv"), "data");
    EXPECT_EQ(TitleWithoutExtension("README"), "README");
    EXPECT_EQ(TitleWithoutExtension("dir.d/README"), "dir.d/README");
}

// The width of the number column is kept in digits, not in device units: 7 x 30 = 210, which moves
// the first column from 120 to 330.
TEST_F(TablePage, LineNumbersWith1200RecordsTakeSevenDigitWidths) {
    Make(1200);
    options.printLineNumbers = true;
    ASSERT_EQ(Begin(), 0);
    EXPECT_EQ(printer.Layout().lineNumberWidth, 7);
    EXPECT_EQ(printer.Layout().totalWidth, 230 * 6 + 7 * 30);
    ASSERT_EQ(printer.PrintPage(canvas, 2), 0);
    const CanvasOp* n = canvas.FindText("N.");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->rect, (CanvasRect{120, 240, 120 + 210, 300}));
    // Numbers and their heading are centred in the line, while the other cells are aligned to its
    // top.
    EXPECT_EQ(n->layout.v, VAlign::Center);
    const CanvasOp* name = canvas.FindText("Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->rect, (CanvasRect{330, 240, 330 + 600, 300}));
    EXPECT_EQ(name->layout.v, VAlign::Top);
    // Page 2 numbers its rows from 51.
    EXPECT_EQ(RowTexts(360), (std::vector<std::string>{"51", "r50c0", "r50c1", "r50c2"}));
    EXPECT_EQ(RowTexts(360 + 49 * 60).front(), "100");
}

TEST_F(TablePage, FilledRowsAlternateFromAnOddFirstRowOnEveryPage) {
    // Three records more than a page holds, so that page 2 has both an odd and an even row.
    Make(53);
    PrintRequest r = FixedRequest();
    r.colors = PrintColors{0x0000AA, 0x0000BB, 0x0000CC, 0x00AA00, 0x00BB00, 0x00CC00};
    // backOdd, backEven, backHead, foreOdd, foreEven, foreHead
    ASSERT_EQ(Begin(r), 0);
    printer.PrintPage(canvas, 1);
    struct Case {
        const char* text;
        uint32_t back, fore;
    } cases[] = {{"Name", 0x0000CC, 0x00CC00},
                 {"r0c0", 0x0000AA, 0x00AA00},
                 {"r1c2", 0x0000BB, 0x00BB00},
                 {"r2c1", 0x0000AA, 0x00AA00}};
    for (const Case& c : cases) {
        const CanvasOp* t = canvas.FindText(c.text);
        ASSERT_NE(t, nullptr) << c.text;
        // FillBefore finds a fill only if no other text was drawn in between. This fixes the
        // drawing order: each cell is filled and then gets its text, since a later fill would
        // cover it.
        const CanvasOp* f = canvas.FillBefore(t);
        ASSERT_NE(f, nullptr) << c.text;
        EXPECT_EQ(f->color, c.back) << c.text;
        EXPECT_EQ(f->rect, t->rect) << c.text;  // no separators: the whole cell
        EXPECT_EQ(t->color, c.fore) << c.text;
        EXPECT_TRUE(t->layout.clip);
        // Two screen pixels free inside each side; a cut value shows its cut.
        EXPECT_EQ(t->layout.inset, 2 * 6) << c.text;
        EXPECT_TRUE(t->layout.markCut) << c.text;
    }
    EXPECT_FALSE(canvas.FindText("Corvanth MIRELO")->layout.markCut);
    // Page 2 starts with record 51, an odd row again.
    canvas.Clear();
    printer.PrintPage(canvas, 2);
    const CanvasOp* t = canvas.FindText("r50c0");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(canvas.FillBefore(t)->color, 0x0000AAu);
    EXPECT_EQ(canvas.FillBefore(canvas.FindText("r51c0"))->color, 0x0000BBu);
}

// The request carries no colours here, so the printer's defaults apply: light grey behind odd
// rows, white behind even rows and the header.
TEST_F(TablePage, DefaultColoursAndSeparatorGaps) {
    Make(2);
    options.printVertSeparators = true;
    options.printLineNumbers = true;
    ASSERT_EQ(Begin(), 0);
    printer.PrintPage(canvas, 1);
    const CanvasOp* head = canvas.FindText("Age");
    const CanvasOp* odd = canvas.FindText("r0c1");
    const CanvasOp* even = canvas.FindText("r1c1");
    // The line number of the second row; the number column is filled and shortened like the
    // others.
    const CanvasOp* number = canvas.FindText("2");
    ASSERT_TRUE(head && odd && even && number);
    EXPECT_EQ(canvas.FillBefore(head)->color, 0xFFFFFFu);
    // The canvas starts with a text colour other than black, so zero shows that the printer set
    // the colour itself.
    EXPECT_EQ(head->color, 0u);
    EXPECT_EQ(canvas.FillBefore(odd)->color, 0xE6E6E6u);
    EXPECT_EQ(canvas.FillBefore(even)->color, 0xFFFFFFu);
    EXPECT_EQ(even->color, 0u);
    // Fills stop 2 x scale short of the cell's right edge; the text keeps the cell.
    for (const CanvasOp* t : {head, odd, number}) {
        const CanvasOp* f = canvas.FillBefore(t);
        EXPECT_EQ(f->rect.left, t->rect.left);
        EXPECT_EQ(f->rect.right, t->rect.right - 12);
    }
}

TEST_F(TablePage, NoneAndLinesFillNothingAndLinesDrawDottedRowSeparators) {
    Make(120);
    options.printOutline = kOutlineNone;
    options.printVertSeparators = true;  // no effect without fills
    ASSERT_EQ(Begin(), 0);
    // Kept as a number before the next Begin computes a new layout, to compare the two.
    const int noneLines = printer.Layout().linesPerPage;
    printer.PrintPage(canvas, 1);
    EXPECT_TRUE(canvas.Of(OpKind::Fill).empty());
    EXPECT_EQ(canvas.FindText("r0c0")->color, 0u);
    EXPECT_EQ(canvas.Of(OpKind::Line).size(), 3u);

    options.printOutline = kOutlineLines;
    canvas.Clear();
    ASSERT_EQ(Begin(), 0);
    const PrintLayout& L = printer.Layout();
    // Dotted lines need room, so each line grows by two screen pixels at scale 6. The page then
    // holds (3600 - 720) / 72 = 40 lines instead of 50.
    EXPECT_EQ(L.lineHeight, 72);  // 60 + 2 x 6
    EXPECT_EQ(L.linesPerPage, (3600 - 72 * 10) / 72);
    EXPECT_LT(L.linesPerPage, noneLines);
    printer.PrintPage(canvas, 3);  // 40 lines a page: records 81..120
    EXPECT_TRUE(canvas.Of(OpKind::Fill).empty());
    std::vector<CanvasOp> dotted;
    for (const CanvasOp& op : canvas.Of(OpKind::Line))
        if (op.pen.style == PenStyle::Dotted) dotted.push_back(op);
    // The separators lie between rows, so 40 rows have 39 of them.
    ASSERT_EQ(dotted.size(), 39u);  // every row but the first
    const int firstRowTop = 72 * (2 + 4);
    // The first one is at 432 + 72 - 12 = 492, just above the second row's top at 504.
    EXPECT_EQ(dotted[0].y0, firstRowTop + 72 - 12);
    EXPECT_EQ(dotted[0].y1, dotted[0].y0);
    EXPECT_EQ(dotted[0].x0, 120);
    EXPECT_EQ(dotted[0].x1, 120 + 230 * 6);
    // The footer rule is solid again.
    EXPECT_EQ(canvas.Of(OpKind::Line).back().pen.style, PenStyle::Solid);
}

// The sort keys name columns, not display positions: after the order is reversed the marks still
// stand on City and Name. The bytes B9 and B2 are the superscript 1 and 2 of code page 1252.
TEST_F(TablePage, HeaderMarksTheSortKeysAndFollowsTheDisplayOrder) {
    Make(1);
    table.SetSorting({{2, 0, -1}, table.SortKinds(), table.SortDescending()});  // City first, then Name
    ASSERT_TRUE(table.SetColumnOrder({2, 1, 0}));
    ASSERT_EQ(Begin(), 0);
    printer.PrintPage(canvas, 1);
    EXPECT_EQ(RowTexts(240), (std::vector<std::string>{"City \xB9", "Age", "Name \xB2"}));
    EXPECT_EQ(RowTexts(360), (std::vector<std::string>{"r0c2", "r0c1", "r0c0"}));
    // The width moves along with the column, so City takes its 80 x 6 = 480 in first place.
    EXPECT_EQ(canvas.FindText("City \xB9")->rect, (CanvasRect{120, 240, 120 + 480, 300}));
}

// Columns that begin past the right edge are not drawn at all, and one that crosses it has its
// rectangle cut there.
TEST_F(TablePage, UnprintedColumnsAreSkippedAndTheRightEdgeClips) {
    FillTable(table, {"A", "B", "C", "D"}, {300, 100, 500, 200}, 1);
    {
        ColumnFlags f_ = table.PrintColumnFlags();
        f_[1] = false;
        table.SetPrintColumnFlags(f_);
    }
    ASSERT_EQ(Begin(), 0);
    // B is left out of the sum, but D counts although it does not fit on the page: 300 + 500 + 200
    // = 1000 screen pixels.
    EXPECT_EQ(printer.Layout().totalWidth, 1000 * 6);
    printer.PrintPage(canvas, 1);
    // A at 120..1920, C from 1920 clipped at 4680, D starts beyond the edge.
    EXPECT_EQ(RowTexts(240), (std::vector<std::string>{"A", "C"}));
    // At full width C would reach 1920 + 500 x 6 = 4920, which is also where D would start.
    EXPECT_EQ(canvas.FindText("C")->rect, (CanvasRect{1920, 240, 4680, 300}));
    EXPECT_EQ(canvas.FindText("r0c2")->rect, (CanvasRect{1920, 360, 4680, 420}));
    EXPECT_EQ(canvas.FindText("B"), nullptr);
}

TEST_F(TablePage, PrintsTheSelectionInListOrder) {
    Make(10);
    // Selected out of order on purpose; the rows must come out as 2, 5, 7.
    for (int i : {7, 2, 5}) table.SetSelected(i, true);
    EXPECT_TRUE(printer.Prepare().selectionPreselected);
    PrintRequest r = FixedRequest();
    r.printSelection = true;
    options.printLineNumbers = true;
    ASSERT_EQ(Begin(r), 0);
    EXPECT_EQ(printer.Layout().recordCount, 3);
    printer.PrintPage(canvas, 1);
    // Line numbers count the printed rows, not the places in the table, so record index 2 is
    // number 1.
    EXPECT_EQ(RowTexts(360), (std::vector<std::string>{"1", "r2c0", "r2c1", "r2c2"}));
    EXPECT_EQ(RowTexts(480), (std::vector<std::string>{"3", "r7c0", "r7c1", "r7c2"}));
    EXPECT_NE(canvas.FindText("data - Page 1 / 1 - Record 1-3 / 3  -  05/03/2026"), nullptr);
}

// The height in pixels becomes points at 72 to the inch, rounded to whole points and stored in
// tenths: 13 at 96 dpi is 9.75 points, giving 100, and 25 at 144 dpi is 12.5, giving 130. The sign
// of the height does not matter.
TEST_F(TablePage, PrintFontComesFromTheScreenFontInTenthsOfAPoint) {
    Make(1);
    struct Case {
        int pixels, dpi, tenths;
    } cases[] = {{12, 96, 90}, {-12, 96, 90}, {16, 96, 120}, {13, 96, 100}, {25, 144, 130}};
    for (const Case& c : cases) {
        PrintRequest r = FixedRequest();
        r.displayFont = {"Liberation Sans", c.pixels, 700, true};
        r.screenDpiX = r.screenDpiY = c.dpi;
        ASSERT_EQ(Begin(r), 0);
        const CanvasFont& f = printer.Layout().printFont;
        EXPECT_EQ(f.pointTenths, c.tenths) << c.pixels << " at " << c.dpi;
        EXPECT_EQ(f.face, "Liberation Sans");
        EXPECT_EQ(f.weight, 700);
        EXPECT_TRUE(f.italic);
    }
    canvas.Clear();
    printer.PrintPage(canvas, 1);
    for (const CanvasOp& op : canvas.Of(OpKind::TextInRect)) {
        EXPECT_EQ(op.font, printer.Layout().printFont);
        // An opaque text background would paint over the row's fill.
        EXPECT_TRUE(op.transparent);
    }
}

// Margins of 30 and 25 plus the 6 fixed lines need 61 of the page's 60 lines. Begin then fails
// with a warning and leaves no pages, so a later PrintPage draws nothing.
TEST_F(TablePage, MarginsWithoutARecordLineSayWhyAndPrintNothing) {
    Make(5);
    options.printMarginTop = 30;
    options.printMarginBottom = 25;
    EXPECT_EQ(Begin(), -1);
    EXPECT_EQ(printer.Layout().pageCount, 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, StrFormat(Str(S_PRINT_NO_RECORD_LINE), 30, 25));
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Warning);
    canvas.Clear();
    EXPECT_EQ(printer.PrintPage(canvas, 1), -1);
    EXPECT_TRUE(canvas.ops.empty());
    // The dialog of the next print does not offer a page range from it.
    EXPECT_EQ(printer.Prepare().lastPage, 0);
    // No line left at all fails the same way; exactly one line works.
    options.printMarginTop = 27;
    options.printMarginBottom = 27;
    EXPECT_EQ(Begin(), -1);
    EXPECT_EQ(printer.Layout().linesPerPage, 0);
    // The list was not cleared, so this is the first failure's message plus one more.
    EXPECT_EQ(messages.shown.size(), 2u);
    options.printMarginBottom = 26;
    EXPECT_EQ(Begin(), 0);
    EXPECT_EQ(printer.Layout().linesPerPage, 1);
    EXPECT_EQ(printer.Layout().pageCount, 5);
    EXPECT_EQ(printer.PrintPage(canvas, 5), 0);
}

// Two margins of INT_MAX would overflow an int when added. Oversized top or bottom margins fail
// for lack of a line, while extreme side margins still let the page print.
TEST_F(TablePage, ExtremeTypedMarginsNeitherOverflowNorCrash) {
    Make(3);
    struct Case {
        int top, left, bottom, right, result;
    } cases[] = {{INT_MAX, 4, 2, 4, -1},      {2, 4, INT_MAX, 4, -1},      {INT_MAX, 4, INT_MAX, 4, -1},
                 {2, INT_MAX, 2, INT_MAX, 0}, {2, INT_MIN, 2, INT_MIN, 0}, {-1, -1, -1, -1, 0}};
    for (const Case& c : cases) {
        options.printMarginTop = c.top;
        options.printMarginLeft = c.left;
        options.printMarginBottom = c.bottom;
        options.printMarginRight = c.right;
        ASSERT_EQ(Begin(), c.result) << c.top << " " << c.bottom;
        if (c.result == 0) {
            EXPECT_EQ(printer.PrintPage(canvas, 1), 0);
        }
    }
    // A negative top margin is taken as typed: the title moves up.
    canvas.Clear();
    printer.PrintPage(canvas, 1);
    // One line up and one digit width to the left, outside the page's corner.
    EXPECT_EQ(canvas.Of(OpKind::Text).at(0).y0, -60);
    EXPECT_EQ(canvas.Of(OpKind::Text).at(0).x0, -30);
}

// The scale is a whole number, 600 / 96 counting as 6, so 72 / 144 would come to 0 and every
// column would lose its width. With the lower limit of 1, Name keeps its 100 units.
TEST_F(TablePage, ADeviceCoarserThanTheScreenStillScalesByOne) {
    Make(1);
    canvas.dpiX = canvas.dpiY = 72;
    PrintRequest r = FixedRequest();
    r.screenDpiX = r.screenDpiY = 144;
    ASSERT_EQ(Begin(r), 0);
    EXPECT_EQ(printer.Layout().scaleX, 1);
    printer.PrintPage(canvas, 1);
    EXPECT_EQ(canvas.FindText("Name")->rect.Width(), 100);
}

}  // namespace
