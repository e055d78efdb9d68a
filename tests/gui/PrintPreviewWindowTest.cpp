// The print preview: the printer's layout on a drawn sheet, one page at a time,
// with its page controls and the begin step's refusal.
#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>
#include <QToolButton>

#include "TestSupport.h"
#include "engine/print/TablePrinter.h"
#include "engine/table/Table.h"
#include "gui/print/PrintPreviewWindow.h"
#include "gui/print/QtPrintCanvas.h"

using namespace mirelo;

namespace {

class PrintPreviewWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        table.CreateColumns({"Name", "Town"});
        for (int i = 0; i < 200; ++i) {
            std::string a = "name" + std::to_string(i), b = "town" + std::to_string(i);
            std::string_view f[] = {a, b};
            table.InsertRecord(i, f);
        }
        table.SetMessages(&messages);
        request.displayFont.face = "DejaVu Sans";
        // Letter at 150 dpi with a printable area set in from the sheet's edges.
        paper.sheet = QSize(1275, 1650);
        paper.printable = QRect(60, 90, 1150, 1470);
        paper.dpiX = paper.dpiY = 150;
    }
    QToolButton* Button(PrintPreviewWindow& w, const char* text) {
        for (QToolButton* b : w.findChildren<QToolButton*>())
            if (b->text() == QString::fromUtf8(text)) return b;
        return nullptr;
    }

    test::ScriptedMessages messages;
    Table table;
    PrintOptions options;
    PrintRequest request;
    PreviewPaper paper;
};

}  // namespace

// The preview lays out on the printer's geometry: the same page count as a real
// device of the printable size at that resolution, and the sheet drawn with the
// page's origin at the printable area.
TEST_F(PrintPreviewWindowTest, LaysOutOnThePrintersGeometry) {
    TablePrinter reference(table, options);
    QImage device(paper.printable.size(), QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(150 / 0.0254));
    device.setDotsPerMeterY(qRound(150 / 0.0254));
    {
        QPainter p(&device);
        QtPrintCanvas canvas(p, TextCodec());
        ASSERT_EQ(reference.Begin(canvas, request), 0);
        reference.End();
    }

    TablePrinter printer(table, options);
    PrintPreviewWindow w(printer, request, TextCodec(), paper);
    ASSERT_EQ(w.Start(), 0);
    EXPECT_EQ(w.PageCount(), reference.Layout().pageCount);
    EXPECT_EQ(printer.Layout().linesPerPage, reference.Layout().linesPerPage);
    EXPECT_EQ(printer.Layout().lineHeight, reference.Layout().lineHeight);
    ASSERT_GE(w.PageCount(), 2);

    // At half size: the rule under the title runs from the left margin, which
    // starts at the printable area, not at the sheet's edge.
    const QImage img = w.RenderPage(1, 0.5);
    EXPECT_EQ(img.size(), QSize(638, 825));
    const PrintLayout& L = printer.Layout();
    const int ruleY =
        (paper.printable.top() + options.printMarginTop * L.lineHeight + L.lineHeight * 3 / 2) / 2;
    const int x0 = (paper.printable.left() + options.printMarginLeft * L.digitWidth) / 2;
    int darkRow = -1;
    for (int y = ruleY - 1; y <= ruleY + 1 && darkRow < 0; ++y)
        if (qGray(img.pixel(x0 + 20, y)) < 160 && qGray(img.pixel(x0 + 200, y)) < 160) darkRow = y;
    EXPECT_GE(darkRow, 0) << "no rule near y " << ruleY;
    for (int y = 0; y < img.height(); y += 5) EXPECT_EQ(img.pixel(x0 - 12, y), qRgb(255, 255, 255)) << y;
}

TEST_F(PrintPreviewWindowTest, PageControlsMoveWithinTheJob) {
    TablePrinter printer(table, options);
    PrintPreviewWindow w(printer, request, TextCodec(), paper);
    ASSERT_EQ(w.Start(), 0);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const int n = w.PageCount();
    ASSERT_GE(n, 2);
    EXPECT_EQ(w.CurrentPage(), 1);
    EXPECT_FALSE(Button(w, "Previous Page")->isEnabled());
    QTest::mouseClick(Button(w, "Next Page"), Qt::LeftButton);
    EXPECT_EQ(w.CurrentPage(), 2);
    QTest::mouseClick(Button(w, "Last Page"), Qt::LeftButton);
    EXPECT_EQ(w.CurrentPage(), n);
    EXPECT_FALSE(Button(w, "Next Page")->isEnabled());
    QTest::keyClick(&w, Qt::Key_PageDown);
    EXPECT_EQ(w.CurrentPage(), n);
    QTest::keyClick(&w, Qt::Key_PageUp);
    EXPECT_EQ(w.CurrentPage(), n - 1);
    QTest::mouseClick(Button(w, "First Page"), Qt::LeftButton);
    EXPECT_EQ(w.CurrentPage(), 1);

    // However far the user zooms in, the sheet image stays a few thousand pixels.
    w.SetZoom(50);
    EXPECT_LE(w.Zoom() * paper.sheet.height(), 4000.5);
    w.SetZoom(0);
    EXPECT_NEAR(w.Zoom(), w.FitZoom(), 1e-9);
}

TEST_F(PrintPreviewWindowTest, RefusedBeginShowsNothing) {
    options.printMarginTop = 1000;  // no record line left on the page
    TablePrinter printer(table, options);
    PrintPreviewWindow w(printer, request, TextCodec(), paper);
    EXPECT_EQ(w.Start(), -1);
    EXPECT_EQ(w.PageCount(), 0);
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(w.RenderPage(1, 0.5).pixel(300, 300), qRgb(255, 255, 255));
}
