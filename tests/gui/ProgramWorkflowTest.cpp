// Longer stretches of use: editing a record through the form and re-opening without
// saving, a new table saved for the first time, a new document from the selection,
// the filter's status pane, changed delimiters, recent files, dropped files and
// leaving the program with unsaved work.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include "ProgramTestSupport.h"
#include "engine/app/CommandIds.h"
#include "engine/table/Table.h"
#include "gui/app/CDelimiterDlg.h"
#include "gui/app/CMainFrame.h"
#include "gui/doc/CChildFrame.h"
#include "gui/edit/CEditDateTime.h"
#include "gui/edit/CEditDlg.h"
#include "gui/edit/CEditList.h"
#include "gui/edit/CEditText.h"
#include "gui/search/HeaderFilterBar.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

QString Field(const Table& t, int row, int displayPos) {
    std::string_view f = t.RecordAt(row).Field(static_cast<size_t>(t.DisplayToColumnIndex(displayPos)));
    return QString::fromUtf8(f.data(), static_cast<qsizetype>(f.size()));
}

TEST(ProgramWorkflow, AnEditThroughTheFormIsDroppedByReOpenWithoutSaving) {
    ProgramSession s;
    const QString path = s.Sample("customers.csv");
    ASSERT_TRUE(s.frame().OpenPath(path));
    s.Settle();
    s.dialogs().Dialog([](QWidget* w) {
        auto* dlg = qobject_cast<CEditDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        ASSERT_GT(dlg->fieldCount(), 3);
        Type(dlg->field(2), QStringLiteral("Zimmermann"));
        dlg->okButton()->click();
    });
    ASSERT_TRUE(s.Trigger(ID_EDIT_RECORD));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); });
    EXPECT_EQ(Field(*s.ActiveTable(), 0, 2), "Zimmermann");
    EXPECT_EQ(s.ActiveView()->model()->index(0, 2).data().toString(), "Zimmermann");
    EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), "*");
    EXPECT_TRUE(s.Windows()[0]->isWindowModified());

    // Re-Open asks first; No reads the file again without the change.
    s.dialogs().Button(QMessageBox::No);
    ASSERT_TRUE(s.Trigger(ID_REOPEN));
    s.WaitFor([&] { return s.dialogs().Idle() && s.ActiveTable(); });
    ASSERT_EQ(s.dialogs().Messages().size(), 1);
    EXPECT_TRUE(s.dialogs().Messages()[0].startsWith("Save changes to")) << s.dialogs().Log();
    ASSERT_EQ(s.Windows().size(), 1);
    EXPECT_EQ(Field(*s.ActiveTable(), 0, 2), "Dubois");
    EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), " ");
    EXPECT_EQ(s.BarTexts(), QStringList{"customers"});
}

TEST(ProgramWorkflow, ANewTableSavedForTheFirstTimeTakesItsName) {
    ProgramSession s;
    ASSERT_TRUE(s.Trigger(ID_FILE_NEW));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); }, 500);
    ASSERT_TRUE(s.Trigger(ID_ADD_RECORD));
    ASSERT_TRUE(s.Trigger(ID_ADD_RECORD));
    ASSERT_EQ(s.ActiveTable()->RecordCount(), 2);
    EXPECT_EQ(s.Pane(ID_PANE_POSITION).section('/', 1), "2");

    // Save on a table that has no file yet asks for one.
    const QString target = QString::fromStdString((s.folder() / "fresh.csv").string());
    s.dialogs().File(target);
    ASSERT_TRUE(s.Trigger(ID_FILE_SAVE));
    s.WaitFor([&] { return s.dialogs().Idle() && QFileInfo::exists(target); });
    ASSERT_TRUE(QFileInfo::exists(target)) << s.dialogs().Log();
    EXPECT_EQ(ReadBytes(s.folder() / "fresh.csv"), "New\r\n\r\n\r\n");
    EXPECT_EQ(s.ActiveTitle(), "fresh.csv");
    EXPECT_EQ(s.BarTexts(), QStringList{"fresh"});
    EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), " ");
    EXPECT_TRUE(s.Enabled(ID_PROPERTIES));
    EXPECT_TRUE(s.frame().windowTitle().endsWith("fresh.csv"));
}

TEST(ProgramWorkflow, NewDocumentFromSelectionCopiesTheSelectedRowsInScreenOrder) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Sample("customers.csv")));
    s.Settle();
    QTableView* v = s.ActiveView();
    v->horizontalHeader()->moveSection(3, 0);  // City first
    v->setFocus();
    QTest::keyClick(v, Qt::Key_Down);
    QTest::keyClick(v, Qt::Key_Down, Qt::ShiftModifier);
    s.Settle();
    const LoadedTable source = Snapshot(*s.ActiveTable());
    ASSERT_EQ(s.ActiveTable()->SelectedCount(), 2);

    ASSERT_TRUE(s.Trigger(ID_NEW_FROM_SELECTION));
    ASSERT_EQ(s.Windows().size(), 2);
    EXPECT_EQ(s.ActiveTitle(), "customers1");
    EXPECT_EQ(s.BarTexts(), (QStringList{"customers", "customers1"}));
    const LoadedTable made = Snapshot(*s.ActiveTable());
    EXPECT_EQ(made.names, source.names);
    EXPECT_EQ(made.rows, (QList<QStringList>{source.rows[1], source.rows[2]}));
    EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), "*");
    EXPECT_EQ(s.Pane(ID_PANE_POSITION), "1/2");

    // Its first Save As starts in the source's folder (the user cancels it here).
    ASSERT_TRUE(s.Trigger(ID_FILE_SAVE_AS));
    s.WaitFor([&] { return !s.dialogs().seen.isEmpty() && !QApplication::activeModalWidget(); });
    ASSERT_FALSE(s.dialogs().seen.isEmpty());
    EXPECT_EQ(s.dialogs().seen.back().kind, "file");
    EXPECT_EQ(QFileInfo(s.dialogs().seen.back().folder).canonicalFilePath(),
              QFileInfo(QString::fromStdString(s.folder().path().string())).canonicalFilePath());
    EXPECT_EQ(s.BarTexts(), (QStringList{"customers", "customers1"}));
    EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), "*");
}

TEST(ProgramWorkflow, SaveOfASortedStandardFileAsksForTheVariant) {
    ProgramSession s;
    const QString path = s.Write("plain.csv", "K\r\nb\r\na\r\n");
    // The same file twice on the command line opens once.
    {
        ProgramSession twice({path, path});
        EXPECT_EQ(twice.Windows().size(), 1);
    }

    ASSERT_TRUE(s.frame().OpenPath(path));
    s.Settle();
    s.ClickHeader(0);
    ASSERT_TRUE(s.Trigger(ID_FILE_SAVE));  // the file dialog opens; nothing queued: cancelled
    s.WaitFor([&] { return !s.dialogs().seen.isEmpty() && !QApplication::activeModalWidget(); });
    ASSERT_EQ(s.dialogs().seen.size(), 1) << s.dialogs().Log();
    EXPECT_EQ(s.dialogs().seen[0].kind, "file");
    EXPECT_EQ(ReadBytes(s.folder() / "plain.csv"), "K\r\nb\r\na\r\n");
    EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), "*");
}

TEST(ProgramWorkflow, AHelperFileOpensBesideItsTable) {
    TempDir dir;
    WriteBytes(dir / "PLACES_HELPER.CSV", "Town\r\nLisbon\r\nPorto\r\n");
    WriteBytes(dir / "places.csv", "Name;Town\r\nAnna;Porto\r\n");
    ProgramSession s({QString::fromStdString((dir / "places.csv").string())});
    ASSERT_EQ(s.Windows().size(), 2);
    EXPECT_EQ(s.BarTexts(), (QStringList{"PLACES_HELPER", "places"}));
    EXPECT_EQ(s.ActiveTitle(), "places.csv");
}

TEST(ProgramWorkflow, TheFilterPaneCountsShownAndHiddenRecords) {
    ProgramSession s;
    std::string bytes = "Kind;No\r\n";
    for (int i = 1; i <= 25; ++i)
        bytes += std::string(i % 5 < 2 ? "keep" : "drop") + ";" + std::to_string(i) + "\r\n";
    ASSERT_TRUE(s.frame().OpenPath(s.Write("kinds.csv", bytes)));
    s.Settle();
    ASSERT_TRUE(s.Trigger(ID_FILTER));
    QTableView* v = s.ActiveView();
    ASSERT_TRUE(s.TypeFilter(0, QStringLiteral("keep")));
    ASSERT_EQ(v->model()->rowCount(), 10);
    s.ActiveTable()->DeselectAll();
    s.ActiveTable()->SelectAndShow(2, 0);
    s.Settle();
    EXPECT_EQ(s.Pane(ID_PANE_POSITION), "3/10 - 25");
    EXPECT_EQ(s.Pane(ID_PANE_SELECTED), " Sel: 1");
}

TEST(ProgramWorkflow, OtherDelimitersReadOtherFilesAndShowInThePane) {
    ProgramSession s;
    s.dialogs().Dialog([](QWidget* w) {
        auto* dlg = qobject_cast<CDelimiterDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        Type(dlg->DataBox(), QStringLiteral(","));
        Type(dlg->QuoteBox(), QStringLiteral("\""));
        dlg->OkButton()->click();
    });
    ASSERT_TRUE(s.Trigger(ID_DELIMITERS));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); });
    EXPECT_EQ(s.Pane(ID_PANE_FORMAT), " , : \" 0");
    ASSERT_TRUE(s.frame().OpenPath(s.Write("comma.csv", "Name,Note\r\nAnn,\"a, b\"\r\n")));
    s.Settle();
    EXPECT_EQ(s.HeaderTexts(), (QStringList{"Name", "Note"}));
    EXPECT_EQ(s.ActiveView()->model()->index(0, 1).data().toString(), "a, b");
    EXPECT_EQ(s.Pane(ID_PANE_FORMAT), " , : \" 1");
}

// The dialog shows the characters its OK gives the active table: a comma table read
// with its own characters keeps them when the dialog is only looked at.
TEST(ProgramWorkflow, TheDelimitersDialogStartsFromTheActiveTablesCharacters) {
    ProgramSession s;
    const std::string bytes = "Name,Note\r\nAnn,\"two\nlines\"\r\n";
    const QString path = s.Write("comma.csv", bytes);
    ASSERT_TRUE(s.frame().OpenPath(path));
    s.Settle();
    EXPECT_EQ(s.Pane(ID_PANE_FORMAT), " , : \" 1");
    QString shown;
    s.dialogs().Dialog([&shown](QWidget* w) {
        auto* dlg = qobject_cast<CDelimiterDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        shown = dlg->DataBox()->text() + dlg->HeaderBox()->text() + dlg->QuoteBox()->text();
        dlg->OkButton()->click();
    });
    ASSERT_TRUE(s.Trigger(ID_DELIMITERS));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); });
    EXPECT_EQ(shown, QStringLiteral(",:\""));
    EXPECT_EQ(s.ActiveTable()->fileFormat.chars.delimiter, ',');
    EXPECT_EQ(s.ActiveTable()->fileFormat.chars.quote, '"');
    EXPECT_EQ(s.Pane(ID_PANE_FORMAT), " , : \" 1");
    // An edit saved afterwards is written in the file's own characters.
    s.ActiveTable()->SetField(0, 0, "Bo, Jr");
    ASSERT_TRUE(s.Trigger(ID_FILE_SAVE));
    s.Settle();
    EXPECT_EQ(ReadBytes(s.folder() / "comma.csv"), "Name,Note\r\n\"Bo, Jr\",\"two\nlines\"\r\n");
}

// The status line's word on how a file was read belongs to that table: another table
// made active shows its own, or the idle text.
TEST(ProgramWorkflow, TheStatusLineSaysHowTheActiveTableWasRead) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Write("comma.csv", "Name,Note\r\nAnn,\"a, b\"\r\nBo,c\r\n")));
    s.Settle();
    const QString note = s.frame().statusBar()->currentMessage();
    EXPECT_TRUE(note.startsWith(QStringLiteral("Read with delimiter , and quote \""))) << note.toStdString();
    ASSERT_TRUE(s.frame().OpenPath(s.Write("semi.csv", "Name;Note\r\nAnn;a\r\n")));
    s.Settle();
    EXPECT_EQ(s.frame().statusBar()->currentMessage(), QStringLiteral("Ready"));
    auto* mdi = s.frame().findChild<QMdiArea*>();
    ASSERT_NE(mdi, nullptr);
    mdi->setActiveSubWindow(s.Windows().front());
    s.Settle();
    EXPECT_EQ(s.ActiveTitle(), "comma.csv");
    EXPECT_EQ(s.frame().statusBar()->currentMessage(), note);
    ASSERT_TRUE(s.Trigger(ID_FILE_CLOSE));
    EXPECT_EQ(s.frame().statusBar()->currentMessage(), QStringLiteral("Ready"));
}

// A table made of the selected records is written as the table they came from: its
// characters, text encoding and line ends; its columns as wide as there.
TEST(ProgramWorkflow, ANewDocumentFromSelectionKeepsTheFormatOfItsSource) {
    ProgramSession s;
    const std::string bytes = "Name,Note\nM\xfcller,\"two\nlines\"\nZo\xeb,\"a, b\"\n";  // Windows-1252, LF
    ASSERT_TRUE(s.frame().OpenPath(s.Write("latin.csv", bytes)));
    s.Settle();
    Table& source = *s.ActiveTable();
    ASSERT_EQ(source.fileFormat.encoding, "Windows-1252");
    source.SelectAll();
    ASSERT_TRUE(s.Trigger(ID_NEW_FROM_SELECTION));
    ASSERT_EQ(s.Windows().size(), 2);
    const Table& made = *s.ActiveTable();
    ASSERT_NE(&made, &source);
    EXPECT_EQ(made.fileFormat.encoding, "Windows-1252");
    EXPECT_EQ(made.fileFormat.chars.delimiter, ',');
    EXPECT_EQ(made.fileFormat.chars.quote, '"');
    EXPECT_EQ(made.fileFormat.lineEnd, LineEnd::Lf);
    for (int p = 0; p < made.ColumnCount(); ++p) EXPECT_EQ(made.ColumnAt(p).width, source.ColumnAt(p).width);
    EXPECT_EQ(s.Column(0), (QStringList{QStringLiteral("M\u00fcller"), QStringLiteral("Zo\u00eb")}));
    EXPECT_EQ(s.Pane(ID_PANE_FORMAT), " , : \" 1");
    const QString target = QString::fromStdString((s.folder() / "copy.csv").string());
    s.dialogs().File(target);
    ASSERT_TRUE(s.Trigger(ID_FILE_SAVE_AS));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); });
    EXPECT_EQ(ReadBytes(s.folder() / "copy.csv"), bytes) << s.dialogs().Log();
}

TEST(ProgramWorkflow, RecentFilesAndDroppedFilesOpenDocuments) {
    ProgramSession s;
    const QString a = s.Write("first.csv", "A\r\n1\r\n");
    const QString b = s.Write("second.csv", "B\r\n2\r\n");
    ASSERT_TRUE(s.frame().OpenPath(a));
    s.Settle();
    ASSERT_TRUE(s.Trigger(ID_FILE_CLOSE));
    ASSERT_TRUE(s.Windows().isEmpty());
    // The File menu lists it and opens it again.
    ASSERT_TRUE(s.Trigger(ID_FILE_MRU_FIRST));
    ASSERT_EQ(s.Windows().size(), 1);
    EXPECT_EQ(s.ActiveTitle(), "first.csv");

    // Files dropped on the frame open too; one already open is only activated.
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(b), QUrl::fromLocalFile(a)});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    // Dropped on the empty client area, the files reach the frame.
    QWidget* client = s.frame().MdiArea()->viewport();
    QApplication::sendEvent(client, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(client, &drop);
    s.Settle();
    delete mime;
    ASSERT_EQ(s.Windows().size(), 2) << s.dialogs().Log() << " accepted " << drop.isAccepted();
    EXPECT_EQ(s.ActiveTitle(), "first.csv");
    EXPECT_EQ(s.BarTexts(), (QStringList{"first", "second"}));
}

TEST(ProgramWorkflow, ExitAsksAboutUnsavedWorkAndCancelKeepsEverything) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Write("work.csv", "K\r\nb\r\na\r\n")));
    s.Settle();
    s.ClickHeader(0);
    ASSERT_EQ(s.Pane(ID_PANE_MODIFIED), "*");

    s.dialogs().Button(QMessageBox::Cancel);
    ASSERT_TRUE(s.Trigger(ID_APP_EXIT));
    EXPECT_TRUE(s.frame().isVisible());
    ASSERT_EQ(s.Windows().size(), 1);
    EXPECT_EQ(s.dialogs().Messages().size(), 1) << s.dialogs().Log();

    s.dialogs().Button(QMessageBox::Yes);
    ASSERT_TRUE(s.Trigger(ID_APP_EXIT));
    EXPECT_FALSE(s.frame().isVisible());
    EXPECT_TRUE(s.Windows().isEmpty());
    EXPECT_EQ(ReadBytes(s.folder() / "work.csv"), "K\r\na\r\nb\r\n");
}

// While another program's window is active the frame still shows its table: the
// title names it, its commands stay enabled and the panes keep their figures.
TEST(ProgramWorkflow, AnInactiveFrameStillShowsItsTable) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Write("shown.csv", "K\r\nb\r\na\r\n")));
    s.Settle();
    const QString title = s.frame().windowTitle();
    ASSERT_TRUE(title.contains(QStringLiteral("shown.csv"))) << title.toStdString();
    // Focus gone to another program: the window system tells every widget of the
    // frame that its window went inactive.
    for (QWidget* w : QApplication::allWidgets())
        if (w->window() == &s.frame()) {
            QEvent off(QEvent::WindowDeactivate);
            QApplication::sendEvent(w, &off);
        }
    ASSERT_EQ(s.frame().MdiArea()->activeSubWindow(), nullptr);
    s.frame().UpdateCommands();
    s.Settle();
    EXPECT_EQ(s.frame().windowTitle(), title);
    EXPECT_TRUE(s.Enabled(ID_FILE_SAVE_AS));
    EXPECT_EQ(s.Pane(ID_PANE_POSITION), QStringLiteral("1/2"));
}

// No for the first table and Cancel for the second: the exit stops before any
// table closes, so the first keeps its edits.
TEST(ProgramWorkflow, ACancelledExitClosesNoTableAnsweredBefore) {
    ProgramSession s;
    for (const char* name : {"one.csv", "two.csv"}) {
        ASSERT_TRUE(s.frame().OpenPath(s.Write(name, "K\r\nb\r\na\r\n")));
        s.Settle();
        s.ClickHeader(0);
    }
    s.dialogs().Button(QMessageBox::No);
    s.dialogs().Button(QMessageBox::Cancel);
    ASSERT_TRUE(s.Trigger(ID_APP_EXIT));
    EXPECT_TRUE(s.frame().isVisible());
    EXPECT_EQ(s.dialogs().Messages().size(), 2) << s.dialogs().Log();
    ASSERT_EQ(s.Windows().size(), 2);
    for (QMdiSubWindow* w : s.Windows()) {
        auto* child = qobject_cast<CChildFrame*>(w);
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(child->IsModified()) << child->Title().toStdString();
    }
    EXPECT_EQ(ReadBytes(s.folder() / "one.csv"), "K\r\nb\r\na\r\n");
}

}  // namespace

namespace {

TEST(ProgramWorkflow, SettingsWrittenAtExitComeBackAtTheNextStart) {
    TempDir keep;
    const QString config = QString::fromStdString(keep.path().string());
    QString file;
    {
        ProgramSession s({}, config);
        file = s.Write("r.csv", "A\r\n1\r\n");
        ASSERT_TRUE(s.frame().OpenPath(file));
        s.dialogs().Dialog([](QWidget* w) {
            auto* dlg = qobject_cast<CDelimiterDlg*>(w);
            ASSERT_NE(dlg, nullptr);
            Type(dlg->DataBox(), QStringLiteral("|"));
            dlg->OkButton()->click();
        });
        ASSERT_TRUE(s.Trigger(ID_DELIMITERS));
        s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); });
        ASSERT_TRUE(s.Trigger(ID_APP_EXIT));
        ASSERT_FALSE(s.frame().isVisible());
    }
    ProgramSession again({}, config);
    EXPECT_EQ(again.Pane(ID_PANE_FORMAT), " | :   0");
    ASSERT_FALSE(again.frame().Recent().Entries().empty());
    EXPECT_EQ(QString::fromStdString(again.frame().Recent().Entries().front()), file);
}

}  // namespace

namespace {

// Bytes that are no UTF-8 (a Windows-1252 "é") shown with the default encoding:
// editing another field of the record through the form leaves them as they were.
TEST(ProgramWorkflow, TheFormKeepsTheBytesOfFieldsItDidNotChange) {
    ProgramSession s;
    const QString path = s.Write("latin.csv", "Name;Town\r\nJos\xe9;Porto\r\n");
    ASSERT_TRUE(s.frame().OpenPath(path));
    s.Settle();
    s.dialogs().Dialog([](QWidget* w) {
        auto* dlg = qobject_cast<CEditDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        Type(dlg->field(1), QStringLiteral("Braga"));
        dlg->okButton()->click();
    });
    ASSERT_TRUE(s.Trigger(ID_EDIT_RECORD));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); });
    const Record& r = s.ActiveTable()->RecordAt(0);
    EXPECT_EQ(std::string(r.Field(1)), "Braga") << s.dialogs().Log();
    EXPECT_EQ(std::string(r.Field(0)), "Jos\xe9");
    ASSERT_TRUE(s.Trigger(ID_FILE_SAVE));
    EXPECT_EQ(ReadBytes(s.folder() / "latin.csv"), "Name;Town\r\nJos\xe9;Braga\r\n");
}

}  // namespace

namespace {

// The same for the editor in the cell, confirmed with Return without a change.
TEST(ProgramWorkflow, TheCellEditorKeepsTheBytesWhenNothingWasTyped) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Write("latin.csv", "Name;Town\r\nJos\xe9;Porto\r\n")));
    s.Settle();
    s.frame().ProgramSettings().subEdit = 1;
    QTableView* v = s.ActiveView();
    const QPoint at = v->visualRect(v->model()->index(0, 0)).center();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(s.WaitFor([&] { return s.frame().ActiveTableWindow()->FieldEditorOpen(); }, 1000));
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : v->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    s.Settle();
    EXPECT_EQ(std::string(s.ActiveTable()->RecordAt(0).Field(0)), "Jos\xe9");
}

}  // namespace

namespace {

// And for the field window closed with OK and nothing typed.
TEST(ProgramWorkflow, TheFieldWindowKeepsTheBytesWhenNothingWasTyped) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Write("latin.csv", "Name;Town\r\nJos\xe9;Porto\r\n")));
    s.Settle();
    s.frame().ProgramSettings().subEdit = 2;  // the field window
    QTableView* v = s.ActiveView();
    const QPoint at = v->visualRect(v->model()->index(0, 0)).center();
    s.dialogs().Dialog([](QWidget* w) {
        auto* dlg = qobject_cast<CEditText*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->accept();
    });
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, at);
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); });
    EXPECT_EQ(s.dialogs().seen.size(), 1) << s.dialogs().Log();
    EXPECT_EQ(std::string(s.ActiveTable()->RecordAt(0).Field(0)), "Jos\xe9");
}

// Records copied and pasted into another table keep their text: a file whose bytes
// are no UTF-8 opens as Windows-1252, and its text goes into a UTF-8 table as UTF-8.
TEST(ProgramWorkflow, TheClipboardKeepsTheBytes) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Write("latin.csv", "Name;Town\r\nJos\xe9;Porto\r\n")));
    s.Settle();
    ASSERT_TRUE(s.Trigger(ID_EDIT_COPY));
    ASSERT_TRUE(s.frame().OpenPath(s.Write("other.csv", "Name;Town\r\n")));
    s.Settle();
    ASSERT_TRUE(s.Trigger(ID_EDIT_PASTE));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); }, 500);
    ASSERT_EQ(s.ActiveTable()->RecordCount(), 1) << s.dialogs().Log();
    EXPECT_EQ(std::string(s.ActiveTable()->RecordAt(0).Field(0)), "Jos\xc3\xa9");
}

}  // namespace

namespace {

// A value picked from the list of the column's values keeps bytes that are no UTF-8.
TEST(ProgramWorkflow, AValuePickedFromTheListKeepsItsBytes) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Write("pick.csv", "Name\r\nJos\xe9\r\nAna\r\n")));
    s.Settle();
    s.frame().ProgramSettings().subEdit = 3;  // the list of the column's values
    QTableView* v = s.ActiveView();
    const QPoint at = v->visualRect(v->model()->index(1, 0)).center();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, at);
    CEditList* list = nullptr;
    ASSERT_TRUE(s.WaitFor(
        [&] {
            for (CEditList* l : v->viewport()->findChildren<CEditList*>())
                if (l->isVisible()) list = l;
            return list != nullptr;
        },
        1000));
    int jose = -1;
    for (int i = 0; i < list->count(); ++i)
        if (list->text(i).startsWith("Jos")) jose = i;
    ASSERT_GE(jose, 0);
    list->setCurrentRow(jose);
    QTest::keyClick(list, Qt::Key_Return);
    s.Settle();
    EXPECT_EQ(std::string(s.ActiveTable()->RecordAt(1).Field(0)), "Jos\xe9");
}

}  // namespace
