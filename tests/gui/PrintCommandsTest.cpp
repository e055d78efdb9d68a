// The print commands on a real view: registered for the view to run, the job's
// request made from the view, the preview and the print dialog running a job.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <regex>

#include "ViewFakeContext.h"
#include "engine/app/CommandIds.h"
#include "engine/table/Table.h"
#include "gui/base/ProgramState.h"
#include "gui/print/PrintCommands.h"
#include "gui/print/PrintPreviewWindow.h"
#include "gui/print/ViewPrintState.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;

namespace {

// Runs the print commands on a real CMirelo01View inside the fake context's MDI area. SetUp fills
// a table with 200 two-column records, enough for more than one page, and titles the subwindow,
// from which the job takes its document title. The tests build a request, preview, print a
// selection to PDF and try a job that cannot start. Options and the resulting layout are reached
// through PrintStateFor, while the printer belongs to ctx.program. Modal dialogs are answered by
// zero-delay timers queued before the blocking command.
class PrintCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        table.CreateColumns({"Name", "Town"});
        for (int i = 0; i < 200; ++i) {
            std::string a = "name" + std::to_string(i), b = "town" + std::to_string(i);
            std::string_view f[] = {a, b};
            table.InsertRecord(i, f);
        }
        table.SetTableReady(true);
        table.SetMessages(&ctx.messages);
        view = new CMirelo01View(ctx, table);
        sub = ctx.area->addSubWindow(view);
        // "[*]" is Qt's placeholder for the modified mark; it must not reach the printed title,
        // which is expected to be plain "data.csv".
        sub->setWindowTitle(QStringLiteral("data.csv[*]"));
    }
    // The subwindow owns the view, so this deletes both while the context and table that the view
    // refers to still exist.
    void TearDown() override { delete sub; }

    FakeGuiContext ctx;
    Table table;
    CMirelo01View* view = nullptr;
    QMdiSubWindow* sub = nullptr;
};

// Counts page objects by searching the raw bytes for "/Type /Page"; the lookahead skips "/Type
// /Pages", the page tree's node. It finds only objects that are stored uncompressed.
int PdfPageCount(const std::string& pdf) {
    static const std::regex page("/Type\\s*/Page(?![s])");
    return static_cast<int>(
        std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

}  // namespace

TEST_F(PrintCommandsTest, RequestCarriesTitleColoursFontAndSortMarksOfTheEncoding) {
    PrintColors colors;
    colors.backOdd = 0x123456;
    ctx.program.printColors = colors;
    PrintRequest r = MakePrintRequest(*view);
    EXPECT_EQ(r.documentTitle, "data.csv");
    EXPECT_EQ(r.colors.backOdd, 0x123456u);
    EXPECT_EQ(r.displayFont.face, view->font().family().toStdString());
    EXPECT_GT(r.displayFont.pixelHeight, 0);
    EXPECT_EQ(r.sortMarks[0], " \xC2\xB9");  // UTF-8 superscript one
    EXPECT_EQ(r.sortMarks[2], " \xC2\xB3");

    // The request's text follows the context's encoding: é goes from two bytes (C3 A9) to one
    // (E9), and superscript one from C2 B9 to B9.
    ctx.encoding = QStringLiteral("Windows-1252");
    sub->setWindowTitle(QString::fromUtf8("caf\xC3\xA9.csv"));
    r = MakePrintRequest(*view);
    EXPECT_EQ(r.documentTitle, "caf\xE9.csv");
    EXPECT_EQ(r.sortMarks[0], " \xB9");
}

TEST_F(PrintCommandsTest, PreviewCommandShowsThePagesOfTheView) {
    for (int id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_PRINT_OPTIONS})
        EXPECT_TRUE(ctx.Commands().HasViewAction(id)) << id;

    int shown = -1;
    QTimer::singleShot(0, [&shown] {
        auto* dlg = qobject_cast<PrintPreviewWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        shown = dlg->PageCount();
        dlg->reject();
    });
    ASSERT_TRUE(ctx.Commands().RunOnView(ID_FILE_PRINT_PREVIEW, *view));
    const PrintLayout& L = PrintStateFor(*view).printer.Layout();
    ASSERT_GT(L.linesPerPage, 0);
    EXPECT_GE(L.pageCount, 2);
    EXPECT_EQ(shown, L.pageCount);
    EXPECT_FALSE(L.printSelection);
}

// Printing to a PDF file through the print dialog, with "Selection" preselected
// because more than one record is selected.
TEST_F(PrintCommandsTest, PrintDialogRunsTheJobOnTheSelection) {
    test::TempDir dir;
    const QString path = QString::fromStdString((dir / "out.pdf").string());
    QPrinter& printer = ctx.program.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // With one record to a page, the three records selected below must give exactly 3 pages, both
    // in the layout and in the PDF.
    PrintStateFor(*view).options.printSingleRecord = true;
    table.SetSelected(3, true);
    table.SetSelected(7, true);
    table.SetSelected(8, true);

    QAbstractPrintDialog::PrintRange offered = QAbstractPrintDialog::AllPages;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        offered = dlg->printRange();
        dlg->accept();
    });
    PrintView(*view);
    EXPECT_EQ(offered, QAbstractPrintDialog::Selection);
    const PrintLayout& L = PrintStateFor(*view).printer.Layout();
    EXPECT_TRUE(L.printSelection);
    EXPECT_EQ(L.pageCount, 3);
    EXPECT_EQ(PdfPageCount(test::ReadBytes((dir / "out.pdf"))), 3);
    // This is the program's own printer, so the name is cleared to stop it pointing into the
    // temporary directory.
    printer.setOutputFileName({});
}

// Margins that leave no record line: the user is told, and no sheet comes out.
TEST_F(PrintCommandsTest, PrintThatCannotBeginPrintsNothing) {
    test::TempDir dir;
    const QString path = QString::fromStdString((dir / "none.pdf").string());
    QPrinter& printer = ctx.program.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    PrintStateFor(*view).options.printMarginBottom = 5000;
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->accept();
    });
    PrintView(*view);
    printer.setOutputFileName({});
    EXPECT_EQ(ctx.messages.shown.size(), 1u);
    const bool exists = std::filesystem::exists(dir / "none.pdf");
    // A file may have been created before the job was refused, so either no file or a file without
    // pages passes.
    EXPECT_TRUE(!exists || PdfPageCount(test::ReadBytes(dir / "none.pdf")) == 0);
}
