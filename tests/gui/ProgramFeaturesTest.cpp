// The feature dialogs reached through the menus of the running program: a search
// finds a record, the header filter hides records (and blocks a plain Save), an
// export writes a file another reader takes, print preview and print make pages.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include "ProgramTestSupport.h"
#include "engine/app/CommandIds.h"
#include "engine/table/Table.h"
#include "gui/app/CMainFrame.h"
#include "gui/export/CExportDlg.h"
#include "gui/print/PrintCommands.h"
#include "gui/print/PrintOptionsDialog.h"
#include "gui/print/PrintPreviewWindow.h"
#include "gui/search/CExtendedFilterDlg.h"
#include "gui/search/CSearchDlg.h"
#include "gui/search/HeaderFilterBar.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// Runs a script of the independent Python readers and returns what it printed.
QString Python(const QString& script, const QStringList& args) {
    // With -c the script text takes the place of a file name, so the first entry of args reaches
    // the script as sys.argv[1].
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
    // waitForFinished also returns false when the interpreter could not be started, so "(timeout)"
    // covers that case too. The caller's comparison then fails with this text.
    if (!p.waitForFinished(20000)) return QStringLiteral("(timeout)");
    // Error output is appended to the normal output, so a Python traceback shows up in the failed
    // comparison. Trimming removes the last newline, which would otherwise give an empty entry
    // when the caller splits by lines.
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

TEST(ProgramFeatures, SearchFindsARecordAndSearchNextGoesOn) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Write("people.csv",
                                           "Name;Town\r\nAnna;Porto\r\nBruno;Graz\r\n"
                                           "Carla;Porto\r\nDavid;Cork\r\nEva;Porto\r\nFrida;Oslo\r\n")));
    s.Settle();
    s.dialogs().Dialog([](QWidget* w) {
        auto* dlg = qobject_cast<CSearchDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->fieldList()->setCurrentIndex(1);  // Town
        dlg->textEdit()->setFocus();
        // The text is typed in lower case and still has to find "Porto", so the search ignores
        // case.
        QTest::keyClicks(dlg->textEdit(), QStringLiteral("porto"));
        dlg->searchButton()->click();
    });
    ASSERT_TRUE(s.Trigger(ID_SEARCH));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); });
    // From the focused first row, the next Porto is row 3.
    EXPECT_EQ(s.ActiveTable()->FocusedIndex(), 2);
    EXPECT_EQ(s.Pane(ID_PANE_POSITION), "3/6");
    EXPECT_EQ(s.Pane(ID_PANE_SELECTED), " Sel: 1");
    // How many there are in the whole table, the focused first record included.
    EXPECT_EQ(s.frame().statusBar()->currentMessage(), "3 matching record(s)");
    // Porto stands in rows 0, 2 and 4. From row 2 the next match is row 4, where Eva is.
    ASSERT_TRUE(s.Trigger(ID_SEARCH_NEXT));
    EXPECT_EQ(s.ActiveTable()->FocusedIndex(), 4);
    // Past the last one: the user is told, the focus stays.
    ASSERT_TRUE(s.Trigger(ID_SEARCH_NEXT));
    s.WaitFor([&] { return !s.dialogs().Messages().isEmpty(); });
    EXPECT_EQ(s.dialogs().Messages().size(), 1);
    // The search does not wrap round: row 0 also holds Porto, but the focus stays on row 4.
    EXPECT_EQ(s.ActiveTable()->FocusedIndex(), 4);
}

TEST(ProgramFeatures, TheHeaderFilterHidesRecordsAndAPlainSaveIsRefused) {
    ProgramSession s;
    const QString path = s.Sample("customers.csv");
    // The bytes on disk are kept from before the document is opened and compared after the refused
    // Save, to show that nothing was written.
    const std::string before = ReadBytes(s.folder() / "customers.csv");
    ASSERT_TRUE(s.frame().OpenPath(path));
    s.Settle();
    ASSERT_TRUE(s.Trigger(ID_FILTER));
    EXPECT_TRUE(s.frame().Action(ID_FILTER)->isChecked());
    // The two filters exclude each other: the header filter disables the extended one, and the
    // extended filter test checks the opposite direction.
    EXPECT_FALSE(s.Enabled(ID_EXTENDED_FILTER));
    QTableView* v = s.ActiveView();
    auto* bar = v->findChild<HeaderFilterBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    const int country = 4;
    ASSERT_TRUE(s.TypeFilter(country, QStringLiteral("cz")));
    // Six customers live in Czechia; the other 34 are hidden.
    ASSERT_EQ(v->model()->rowCount(), 6);
    for (const QString& c : s.Column(country)) EXPECT_EQ(c, "Czechia");
    // The number after the dash is the size of the whole table, hidden records included: 6 shown
    // and 34 hidden make 40.
    EXPECT_TRUE(s.Pane(ID_PANE_POSITION).endsWith(" - 40")) << s.Pane(ID_PANE_POSITION).toStdString();

    // A sort makes the document modified; Save then refuses while records are hidden.
    ASSERT_TRUE(s.Trigger(ID_FULL_SORT));
    s.dialogs().Button(QMessageBox::Ok);
    ASSERT_TRUE(s.Trigger(ID_FILE_SAVE));
    s.WaitFor([&] { return s.dialogs().Idle(); });
    // back() on an empty list is undefined, so the test must stop here if no message came.
    ASSERT_FALSE(s.dialogs().Messages().isEmpty());
    EXPECT_EQ(s.dialogs().Messages().back(), "WARNING! Filter active. Close the filter!");
    EXPECT_EQ(ReadBytes(s.folder() / "customers.csv"), before);

    // The filter off: every record is back.
    ASSERT_TRUE(s.Trigger(ID_FILTER));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(v->model()->rowCount(), 40);
    EXPECT_EQ(s.ActiveTable()->HiddenRecords().size(), 0u);
}

TEST(ProgramFeatures, SaveAsWhileFilteredKeepsOnlyTheShownRecords) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Sample("customers.csv")));
    s.Settle();
    ASSERT_TRUE(s.Trigger(ID_FILTER));
    auto* bar = s.ActiveView()->findChild<HeaderFilterBar*>();
    ASSERT_TRUE(s.TypeFilter(4, QStringLiteral("Poland")));
    ASSERT_EQ(s.ActiveView()->model()->rowCount(), 4);

    // The question first (No ends the command), then the file dialog.
    s.dialogs().Button(QMessageBox::No);
    ASSERT_TRUE(s.Trigger(ID_FILE_SAVE_AS));
    EXPECT_EQ(s.dialogs().Messages().size(), 1) << s.dialogs().Log();
    // The last thing seen is still the question, so the command ended there. The 36 hidden records
    // below show that the filter was left alone too.
    EXPECT_EQ(s.dialogs().seen.back().kind, "message");  // no file dialog after No
    EXPECT_EQ(s.ActiveTable()->HiddenRecords().size(), 36u);

    const QString target = QString::fromStdString((s.folder() / "poland.csv").string());
    // The answers are queued in the order in which the command asks: first the question, then the
    // file name.
    s.dialogs().Button(QMessageBox::Yes);
    s.dialogs().File(target);
    ASSERT_TRUE(s.Trigger(ID_FILE_SAVE_AS));
    s.WaitFor([&] { return s.dialogs().Idle() && QFileInfo::exists(target); });
    ASSERT_TRUE(QFileInfo::exists(target)) << s.dialogs().Log();
    // The file is read back from disk, so the check covers what was written and not just what the
    // window shows.
    LoadedTable saved = LoadWithEngine(target);
    ASSERT_EQ(saved.rows.size(), 4);
    for (const QStringList& r : saved.rows) EXPECT_EQ(r[4], "Poland");
    // The hidden records are gone with the filter.
    EXPECT_EQ(s.ActiveTable()->HiddenRecords().size(), 0u);
    EXPECT_EQ(s.ActiveTable()->FilterMode(), 0);
    EXPECT_FALSE(s.frame().Action(ID_FILTER)->isChecked());
    (void)bar;
    // While records are hidden the part after the slash reads "4 - 40". A plain "4" therefore also
    // proves that the table has forgotten the other 36.
    EXPECT_EQ(s.Pane(ID_PANE_POSITION).section('/', 1), "4");
    EXPECT_EQ(s.ActiveTitle(), "poland.csv");
}

// The Save As that drops the filter takes the bar and its texts away.
TEST(ProgramFeatures, SaveAsThatDropsTheFilterTakesTheBarAway) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Sample("customers.csv")));
    s.Settle();
    ASSERT_TRUE(s.Trigger(ID_FILTER));
    // The bar is looked up while the filter is on, and the pointer is used again after Save As.
    // This relies on the bar being hidden and emptied, not deleted, when the filter goes.
    auto* bar = s.ActiveView()->findChild<HeaderFilterBar*>();
    ASSERT_TRUE(s.TypeFilter(4, QStringLiteral("Poland")));
    const QString target = QString::fromStdString((s.folder() / "poland.csv").string());
    s.dialogs().Button(QMessageBox::Yes);
    s.dialogs().File(target);
    ASSERT_TRUE(s.Trigger(ID_FILE_SAVE_AS));
    s.WaitFor([&] { return s.dialogs().Idle() && QFileInfo::exists(target); });
    ASSERT_EQ(s.ActiveTable()->FilterMode(), 0);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(bar->editor(4)->text().isEmpty());
}

// Return in a filter box ends the edit; it does not reach the table's record form.
TEST(ProgramFeatures, ReturnInAFilterBoxOnlyEndsTheEdit) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Sample("customers.csv")));
    s.Settle();
    ASSERT_TRUE(s.Trigger(ID_FILTER));
    ASSERT_TRUE(s.TypeFilter(4, QStringLiteral("Poland"), Qt::Key_Return));
    // This waits for something that must not happen. In the good case it runs for the full 300 ms,
    // which gives a wrongly opened form time to appear.
    s.WaitFor([&] { return !s.dialogs().seen.isEmpty(); }, 300);
    EXPECT_EQ(s.ActiveView()->model()->rowCount(), 4);
    EXPECT_TRUE(s.dialogs().seen.isEmpty()) << s.dialogs().Log();
}

// Fills condition 1 (the field at display position `field` starts with `text`) and
// confirms, with New Document ticked when asked.
std::function<void(QWidget*)> Condition(int field, const QString& text, bool newDocument) {
    // The captures are copies because the handler runs long after Condition has returned, when
    // references to its parameters would be dangling.
    return [=](QWidget* w) {
        auto* dlg = qobject_cast<CExtendedFilterDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->row(0).field->setCurrentIndex(field);
        dlg->row(0).text->setEditText(text);
        if (newDocument) dlg->newDocumentBox()->setChecked(true);
        dlg->accept();
    };
}

TEST(ProgramFeatures, TheExtendedFilterHidesAndItsCloseBringsBack) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Sample("customers.csv")));
    s.Settle();
    s.dialogs().Dialog(Condition(4, QStringLiteral("Poland"), false));
    ASSERT_TRUE(s.Trigger(ID_EXTENDED_FILTER));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); });
    EXPECT_EQ(s.ActiveView()->model()->rowCount(), 4);
    // The position pane has the same form as with the header filter: shown records after the
    // slash, then the whole table after the dash.
    EXPECT_TRUE(s.Pane(ID_PANE_POSITION).endsWith("/4 - 40")) << s.Pane(ID_PANE_POSITION).toStdString();
    EXPECT_FALSE(s.Enabled(ID_FILTER));
    EXPECT_TRUE(s.frame().Action(ID_CLOSE_EXTENDED_FILTER)->isChecked());
    ASSERT_TRUE(s.Trigger(ID_CLOSE_EXTENDED_FILTER));
    EXPECT_EQ(s.ActiveView()->model()->rowCount(), 40);
    EXPECT_TRUE(s.Enabled(ID_FILTER));
}

TEST(ProgramFeatures, AReportIntoANewDocumentOpensIt) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Sample("customers.csv")));
    s.Settle();
    s.dialogs().Dialog(Condition(4, QStringLiteral("Poland"), true));
    ASSERT_TRUE(s.Trigger(ID_REPORT));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); });
    EXPECT_TRUE(s.dialogs().Messages().isEmpty()) << s.dialogs().Log();
    // The sample stays open and the report gets a window of its own. That window is the active
    // one, so the checks below read the new document.
    ASSERT_EQ(s.Windows().size(), 2);
    EXPECT_EQ(s.ActiveView()->model()->rowCount(), 4);
    for (const QString& c : s.Column(4)) EXPECT_EQ(c, "Poland");
}

TEST(ProgramFeatures, ExportWritesTheSelectedRecordsToADbaseFile) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Sample("products_extra.csv")));
    s.Settle();
    QTableView* v = s.ActiveView();
    v->setFocus();
    // The first Down moves from row 0 to row 1, and the two with Shift extend the selection to row
    // 3. Row 0 stays out, so an export of the whole table would not pass.
    QTest::keyClick(v, Qt::Key_Down);
    QTest::keyClick(v, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(v, Qt::Key_Down, Qt::ShiftModifier);
    s.Settle();
    ASSERT_EQ(s.ActiveTable()->SelectedCount(), 3);
    const LoadedTable shown = Snapshot(*s.ActiveTable());

    const QString target = QString::fromStdString((s.folder() / "chosen.DBF").string());
    s.dialogs().Dialog([](QWidget* w) {
        auto* dlg = qobject_cast<CExportDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->selectedRecordsButton()->setChecked(true);
        dlg->exportButton()->click();  // opens the file dialog, answered below
    });
    // The export dialog's handler clicks Export, which opens the file dialog while the handler is
    // still running. This answer must therefore be queued before the trigger.
    s.dialogs().File(target);
    ASSERT_TRUE(s.Trigger(ID_EXPORT));
    s.WaitFor([&] {
        return s.dialogs().Idle() && QFileInfo::exists(target) && !QApplication::activeModalWidget();
    });
    ASSERT_TRUE(QFileInfo::exists(target)) << s.dialogs().Log();

    // The script prints the number of fields, then the first two fields of each record on a line.
    // The list built below has the same shape: the column count followed by rows 1 to 3 of the
    // snapshot.
    const QString read =
        Python(QStringLiteral("import sys, dbfread\n"
                              "t = dbfread.DBF(sys.argv[1], encoding='latin-1')\n"
                              "print(len(t.field_names))\n"
                              "for r in t: print(r[t.field_names[0]], r[t.field_names[1]])\n"),
               {target});
    QStringList want = {QString::number(shown.names.size())};
    for (int r = 1; r <= 3; ++r) want << shown.rows[r][0] + " " + shown.rows[r][1];
    EXPECT_EQ(read.split('\n'), want) << read.toStdString();
}

TEST(ProgramFeatures, PrintPreviewShowsPagesAndPrintWritesThem) {
    ProgramSession s;
    std::string bytes = "No;Text\r\n";
    for (int i = 1; i <= 300; ++i) bytes += std::to_string(i) + ";line " + std::to_string(i) + "\r\n";
    ASSERT_TRUE(s.frame().OpenPath(s.Write("long.csv", bytes)));
    s.Settle();

    int pages = 0;
    bool inked = false;
    // The handler writes to pages and inked in this function, so it has to run before the test
    // reads them. The wait after the trigger sees to that.
    s.dialogs().Dialog([&](QWidget* w) {
        auto* preview = qobject_cast<PrintPreviewWindow*>(w);
        ASSERT_NE(preview, nullptr);
        pages = preview->PageCount();
        QImage first = preview->RenderPage(1, 0.5);
        // Every second pixel in both directions is sampled, and both loops end at the first one
        // darker than middle grey. One such pixel is enough to show that the page is not blank.
        for (int y = 0; y < first.height() && !inked; y += 2)
            for (int x = 0; x < first.width() && !inked; x += 2) inked = qGray(first.pixel(x, y)) < 128;
        // Closing the preview ends its modal state, which the wait below depends on.
        preview->reject();
    });
    ASSERT_TRUE(s.Trigger(ID_FILE_PRINT_PREVIEW));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); });
    EXPECT_GT(pages, 1);  // 300 lines do not fit one sheet
    EXPECT_TRUE(inked);

    // Print into a PDF file: the print dialog is confirmed as it stands.
    const QString pdf = QString::fromStdString((s.folder() / "long.pdf").string());
    // The program's own printer is redirected beforehand, so confirming the print dialog unchanged
    // writes to the file and needs no real printer.
    s.frame().Program().Printer().setOutputFormat(QPrinter::PdfFormat);
    s.frame().Program().Printer().setOutputFileName(pdf);
    s.dialogs().Dialog([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    ASSERT_TRUE(s.Trigger(ID_FILE_PRINT));
    // QFileInfo caches what it reads, so a new one is made at each poll to see the file grow.
    s.WaitFor([&] { return s.dialogs().Idle() && QFileInfo(pdf).size() > 0; }, 10000);
    ASSERT_TRUE(QFileInfo::exists(pdf)) << s.dialogs().seen.back().kind.toStdString();
    const std::string doc = ReadBytes(s.folder() / "long.pdf");
    EXPECT_EQ(doc.substr(0, 5), "%PDF-");
    // One page object per printed page.
    int count = 0;
    // "/Type /Page" is also the start of "/Type /Pages", the node that groups pages in a PDF.
    // Those hits are skipped by comparing 12 characters: one node and six pages give seven hits
    // and a count of 6.
    for (size_t at = doc.find("/Type /Page"); at != std::string::npos; at = doc.find("/Type /Page", at + 1))
        if (doc.compare(at, 12, "/Type /Pages") != 0) ++count;
    // Preview and print must break the table into the same number of pages.
    EXPECT_EQ(count, pages);
}

// "Single record" in Print Options: the preview shows one page per record.
TEST(ProgramFeatures, PrintOptionsSingleRecordGivesAPagePerRecord) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Write("few.csv", "A;B\r\n1;x\r\n2;y\r\n3;z\r\n")));
    s.Settle();
    ASSERT_TRUE(s.Trigger(ID_EDIT_SELECT_ALL));
    s.dialogs().Dialog([](QWidget* w) {
        auto* dlg = qobject_cast<PrintOptionsDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->singleRecordBox()->setChecked(true);
        dlg->accept();
    });
    // The options dialog is confirmed and closed before the preview is opened, so the choice has
    // to be remembered between two commands.
    ASSERT_TRUE(s.Trigger(ID_PRINT_OPTIONS));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); });
    int pages = 0;
    s.dialogs().Dialog([&](QWidget* w) {
        auto* preview = qobject_cast<PrintPreviewWindow*>(w);
        ASSERT_NE(preview, nullptr);
        pages = preview->PageCount();
        preview->reject();
    });
    ASSERT_TRUE(s.Trigger(ID_FILE_PRINT_PREVIEW));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); });
    // Three records give three pages, although their short lines would fit together on one sheet.
    EXPECT_EQ(pages, 3) << s.dialogs().Log();
}

}  // namespace
