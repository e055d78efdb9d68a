// The painter canvas under the table printer: whole jobs into PDF files, one page
// into an image whose pixels show the rules, fills and clipping.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <regex>

#include "TestSupport.h"
#include "engine/print/TablePrinter.h"
#include "engine/table/Table.h"
#include "gui/print/QtPrintCanvas.h"
#include "gui/print/RunPrintJob.h"

using namespace mirelo;

namespace {

void Fill(Table& t, int rows) {
    t.CreateColumns({"Name", "Town", "Code"});
    t.SetColumnWidth(0, 120);
    t.SetColumnWidth(1, 100);
    t.SetColumnWidth(2, 60);
    for (int r = 0; r < rows; ++r) {
        std::string a = "name" + std::to_string(r), b = "town" + std::to_string(r), c = std::to_string(r);
        std::string_view f[] = {a, b, c};
        t.InsertRecord(r, f);
    }
}

PrintRequest Request() {
    PrintRequest r;
    r.documentTitle = "data.csv";
    r.displayFont.face = "DejaVu Sans";
    r.displayFont.pixelHeight = 12;
    return r;
}

// Pages of a PDF: the page objects, not the page tree ("/Type /Pages").
int PdfPageCount(const std::string& pdf) {
    static const std::regex page("/Type\\s*/Page(?![s])");
    return static_cast<int>(
        std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

QImage PageImage(int dpi) {
    QImage img(8 * dpi, 11 * dpi, QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    return img;
}

struct JobCase {
    const char* name;
    int rows;
    bool singleRecord;
    std::vector<int> selected;  // with "Selection" when not empty
    int expectedPages;          // -1: ceil(rows / lines per page)
    int expectedResult;         // RunPrintJob's result when it is not the page count
};

}  // namespace

TEST(PrintCanvasTest, JobsProduceTheLayoutsPageCountInPdf) {
    const JobCase cases[] = {
        {"table over several pages", 300, false, {}, -1, 0},
        {"empty table prints one page", 0, false, {}, 1, 0},
        {"single record, two selected", 20, true, {4, 9}, 2, 0},
        {"single record, nothing to print", 0, true, {}, 0, -2},
    };
    for (const JobCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        test::ScriptedMessages messages;
        Table table;
        table.SetMessages(&messages);
        Fill(table, c.rows);
        for (int i : c.selected) table.SetSelected(i, true);
        PrintOptions options;
        options.printSingleRecord = c.singleRecord;
        TablePrinter printer(table, options);
        PrintRequest request = Request();
        request.printSelection = !c.selected.empty();

        const std::string path = (dir / "out.pdf").string();
        int result = 0;
        test::RecordingProgress progress;
        {
            QPdfWriter pdf(QString::fromStdString(path));
            pdf.setResolution(300);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            result = RunPrintJob(printer, pdf, request, TextCodec(), {}, &progress);
        }
        const PrintLayout& L = printer.Layout();
        if (c.expectedResult < 0) {
            EXPECT_EQ(result, c.expectedResult);
            EXPECT_EQ(messages.shown.size(), 1u);
            EXPECT_FALSE(std::filesystem::exists(path) && PdfPageCount(test::ReadBytes(path)) > 0);
            continue;
        }
        ASSERT_GT(L.linesPerPage, 0);
        const int expected =
            c.expectedPages >= 0 ? c.expectedPages : (c.rows + L.linesPerPage - 1) / L.linesPerPage;
        if (c.expectedPages < 0) {
            ASSERT_GE(expected, 2) << "the fixture must need more than one page";
        }
        EXPECT_EQ(L.pageCount, expected);
        EXPECT_EQ(result, expected);
        EXPECT_EQ(PdfPageCount(test::ReadBytes(path)), expected);
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(progress.totals, (std::vector<int64_t>{expected}));
        ASSERT_FALSE(progress.positions.empty());
        EXPECT_EQ(progress.positions.back(), expected);
        EXPECT_EQ(progress.closed, 1);
    }
}

TEST(PrintCanvasTest, PageRangeDrawsOnlyThosePages) {
    test::TempDir dir;
    Table table;
    Fill(table, 300);
    PrintOptions options;
    TablePrinter printer(table, options);
    const std::string path = (dir / "range.pdf").string();
    int result = 0;
    {
        QPdfWriter pdf(QString::fromStdString(path));
        pdf.setResolution(300);
        result = RunPrintJob(printer, pdf, Request(), TextCodec(), {2, 99});
    }
    ASSERT_GE(printer.Layout().pageCount, 2);
    EXPECT_EQ(result, printer.Layout().pageCount - 1);
    EXPECT_EQ(PdfPageCount(test::ReadBytes(path)), result);

    // A range past the last page prints no page at all, not a blank one.
    const std::string past = (dir / "past.pdf").string();
    {
        QPdfWriter pdf(QString::fromStdString(past));
        pdf.setResolution(300);
        result = RunPrintJob(printer, pdf, Request(), TextCodec(), {90, 99});
    }
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(!std::filesystem::exists(past) || PdfPageCount(test::ReadBytes(past)) == 0);
}

// A table page on a 150 dpi image: the rule under the title is one solid line
// from x0 to x1, odd rows are filled light grey and even rows white, and a field
// too long for its column is cut at the column's edge (seen without fills, which
// would paint over an overflow).
TEST(PrintCanvasTest, TablePagePixelsShowRulesFillsAndClipping) {
    Table table;
    Fill(table, 10);
    table.SetField(0, 0, std::string(200, 'W'));  // far wider than column 0
    table.SetField(0, 1, "");
    auto render = [&table](const PrintOptions& options, PrintLayout& layout) {
        TablePrinter printer(table, options);
        QImage img = PageImage(150);
        QPainter painter(&img);
        QtPrintCanvas canvas(painter, TextCodec());
        EXPECT_EQ(printer.Begin(canvas, Request()), 0);
        EXPECT_EQ(printer.PrintPage(canvas, 1), 0);
        printer.End();
        layout = printer.Layout();
        return img;
    };
    PrintOptions options;  // outline Filled, default colours
    PrintLayout L;
    const QImage img = render(options, L);
    const int lh = L.lineHeight;
    const int x0 = options.printMarginLeft * L.digitWidth;
    const int x1 = img.width() - options.printMarginRight * L.digitWidth;
    const int yRule = options.printMarginTop * lh + lh * 3 / 2;
    ASSERT_GT(lh, 0);
    ASSERT_LT(x0, x1);
    for (int x = x0; x <= x1; x += 7) EXPECT_EQ(img.pixel(x, yRule), qRgb(0, 0, 0)) << "rule at x " << x;
    EXPECT_EQ(img.pixel(x0 - 3, yRule), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(x1 + 3, yRule), qRgb(255, 255, 255));

    // Column 0 spans 120 screen pixels times the scale, column 1 100; probe
    // just inside the right edge of column 1 (empty in row 1) near the top of
    // the first two record rows.
    const int col0Right = x0 + 120 * L.scaleX;
    const int col1Right = col0Right + 100 * L.scaleX;
    const int row1Top = lh * (options.printMarginTop + 4);
    const int row2Top = row1Top + lh;
    EXPECT_EQ(img.pixel(col1Right - 2, row1Top + 1), qRgb(230, 230, 230));
    EXPECT_EQ(img.pixel(col1Right - 2, row2Top + 1), qRgb(255, 255, 255));

    options.printOutline = kOutlineNone;
    const QImage plain = render(options, L);
    bool darkInCol0 = false, darkInCol1 = false;
    for (int y = row1Top; y < row1Top + lh; ++y) {
        for (int x = col0Right - 3 * L.digitWidth; x < col0Right; ++x)
            darkInCol0 |= qGray(plain.pixel(x, y)) < 128;
        for (int x = col0Right + 1; x < col1Right; ++x) darkInCol1 |= qGray(plain.pixel(x, y)) < 128;
    }
    EXPECT_TRUE(darkInCol0);
    EXPECT_FALSE(darkInCol1) << "a long field ran into the next column";
}

// A value too wide for its column prints cut with an ellipsis inside the cell's
// inset, and "Lines" separators print as dots a screen pixel long whatever the
// resolution: the PDF is read back by an independent reader, the dots are counted
// on a page image.
TEST(PrintCanvasTest, CutValuesShowTheCutAndLinesPrintAsDots) {
    Table table;
    table.CreateColumns({"Number", "Town"});
    table.SetColumnWidth(0, 40);
    table.SetColumnWidth(1, 100);
    for (int r = 0; r < 3; ++r) {
        std::string a = "999949", b = "town" + std::to_string(r);
        std::string_view f[] = {a, b};
        table.InsertRecord(r, f);
    }
    PrintOptions options;
    options.printOutline = kOutlineLines;

    if (QFileInfo(QStringLiteral("/usr/bin/pdftotext")).isExecutable()) {
        test::TempDir dir;
        const QString pdfPath = QString::fromStdString((dir / "cut.pdf").string());
        {
            TablePrinter printer(table, options);
            QPdfWriter pdf(pdfPath);
            pdf.setResolution(600);
            ASSERT_EQ(RunPrintJob(printer, pdf, Request(), TextCodec(), {}), 1);
        }
        QProcess reader;
        reader.start(QStringLiteral("/usr/bin/pdftotext"),
                     {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
        ASSERT_TRUE(reader.waitForFinished(30000));
        const QString text = QString::fromUtf8(reader.readAllStandardOutput());
        EXPECT_TRUE(text.contains(QStringLiteral("99\u2026"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Nu\u2026"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("9town"))) << "a cut value touches the next column";
    }

    TablePrinter printer(table, options);
    QImage img = PageImage(300);
    {
        QPainter painter(&img);
        QtPrintCanvas canvas(painter, TextCodec());
        ASSERT_EQ(printer.Begin(canvas, Request()), 0);
        ASSERT_EQ(printer.PrintPage(canvas, 1), 0);
        printer.End();
    }
    const PrintLayout& L = printer.Layout();
    const int x0 = options.printMarginLeft * L.digitWidth;
    const int x1 = x0 + L.totalWidth;
    const int cut = x0 + 40 * L.scaleX;  // the right edge of the cut column
    // The separator above the second record.
    const int y = L.lineHeight * (options.printMarginTop + 5) - 2 * L.scaleY;
    std::vector<int> dots, gaps;
    int run = 0;
    bool dark = false;
    for (int x = x0; x <= x1; ++x) {
        const bool d = qGray(img.pixel(x, y)) < 128;
        if (d != dark && run > 0) (dark ? dots : gaps).push_back(run), run = 0;
        dark = d;
        ++run;
    }
    ASSERT_GT(dots.size(), 20u);
    const int screenPixel = 300 / 96;
    EXPECT_EQ(std::count_if(dots.begin(), dots.end(), [&](int n) { return n < screenPixel; }), 0);
    EXPECT_EQ(std::count_if(gaps.begin() + 1, gaps.end(), [&](int n) { return n < screenPixel; }), 0);
    // The cut value is there, but nothing of it in the inset before the next column.
    const int row1Top = L.lineHeight * (options.printMarginTop + 4);
    const int inset = TablePrinter::kCellInset * L.scaleX;
    int inside = 0, inInset = 0;
    for (int yy = row1Top; yy < row1Top + L.lineHeight - 2 * L.scaleY; ++yy)
        for (int x = x0; x < cut; ++x) (x < cut - inset ? inside : inInset) += qGray(img.pixel(x, yy)) < 128;
    EXPECT_GT(inside, 0);
    EXPECT_EQ(inInset, 0);
}

TEST(PrintCanvasTest, FontsScaleWithTheDeviceAndTextsDecodeByEncoding) {
    const CanvasFont font{"DejaVu Sans", 100, 0, false};
    int heights[2] = {};
    int i = 0;
    for (int dpi : {96, 288}) {
        QImage img = PageImage(dpi);
        QPainter painter(&img);
        QtPrintCanvas canvas(painter, TextCodec());
        EXPECT_EQ(canvas.DpiY(), dpi);
        canvas.SetFont(font);
        heights[i++] = canvas.Metrics().height;
    }
    EXPECT_NEAR(heights[1], 3 * heights[0], heights[0] / 4);

    QImage img = PageImage(96);
    QPainter painter(&img);
    QtPrintCanvas utf8(painter, TextCodec(TextCodec::Encoding::Utf8));
    QtPrintCanvas ansi(painter, TextCodec(TextCodec::Encoding::Windows1252));
    utf8.SetFont(font);
    const int e = utf8.TextWidth("\xC3\xA9\xC3\xA9\xC3\xA9");  // "ééé" in UTF-8
    const int one = utf8.TextWidth("\xC3\xA9");
    EXPECT_EQ(ansi.TextWidth("\xE9\xE9\xE9"), e);                       // the same in Windows-1252
    EXPECT_LT(utf8.TextWidth("\xC3\xA9"), ansi.TextWidth("\xC3\xA9"));  // two characters there
    EXPECT_GT(one, 0);
}

TEST(PrintCanvasTest, AFieldPrintsOnOneLineWithBreaksAndTabsAsBlanks) {
    const CanvasFont font{"DejaVu Sans", 100, 0, false};
    auto draw = [&](std::string_view text, bool inRect) {
        QImage img = PageImage(96);
        QPainter painter(&img);
        QtPrintCanvas canvas(painter, TextCodec());
        canvas.SetFont(font);
        TextLayout layout;
        layout.markCut = true;
        if (inRect)
            canvas.DrawTextInRect({10, 10, 400, 60}, text, layout);
        else
            canvas.DrawText(10, 10, text);
        return std::make_pair(img, canvas.TextWidth(text));
    };
    for (bool inRect : {true, false}) {
        const auto plain = draw("tab here", inRect);
        for (const char* field : {"tab\there", "tab\nhere"}) {
            SCOPED_TRACE(field);
            const auto printed = draw(field, inRect);
            EXPECT_TRUE(printed.first == plain.first);
            EXPECT_EQ(printed.second, plain.second);
        }
    }
}

TEST(PrintCanvasTest, StateNestsAndDottedPensLeaveGaps) {
    QImage img = PageImage(96);
    QPainter painter(&img);
    QtPrintCanvas canvas(painter, TextCodec());
    canvas.SetFont({"DejaVu Sans", 90, 0, false});
    const int small = canvas.Metrics().height;
    canvas.SaveState();
    canvas.SetFont({"DejaVu Sans", 240, 700, false});
    canvas.SetPen({PenStyle::Dotted, 0x0000FF});  // red in the low byte
    EXPECT_GT(canvas.Metrics().height, small);
    canvas.DrawLine(10, 20, 200, 20);
    canvas.RestoreState();
    EXPECT_EQ(canvas.Metrics().height, small);
    canvas.DrawLine(10, 40, 200, 40);
    canvas.FillRect({300, 300, 310, 305}, 0xFF0000);  // blue
    painter.end();

    int red = 0, white = 0, black = 0;
    for (int x = 10; x <= 200; ++x) {
        red += img.pixel(x, 20) == qRgb(255, 0, 0);
        white += img.pixel(x, 20) == qRgb(255, 255, 255);
        black += img.pixel(x, 40) == qRgb(0, 0, 0);
    }
    EXPECT_GT(red, 30);
    EXPECT_GT(white, 30);  // transparent background not asked for: gaps stay white
    EXPECT_EQ(black, 191);
    EXPECT_EQ(img.pixel(300, 300), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(309, 304), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(310, 304), qRgb(255, 255, 255));  // right and bottom outside
    EXPECT_EQ(img.pixel(309, 305), qRgb(255, 255, 255));
}
