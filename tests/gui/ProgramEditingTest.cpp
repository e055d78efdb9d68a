// Record work through the menus of the running program: copy and paste between two
// documents, delete with its question, Goto Record, Import of another file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include "ProgramTestSupport.h"
#include "engine/app/CommandIds.h"
#include "engine/table/Table.h"
#include "gui/app/CMainFrame.h"
#include "gui/edit/CColumnNameDlg.h"
#include "gui/edit/CEditDateTime.h"
#include "gui/edit/CEditDlg.h"
#include "gui/search/CGotoDlg.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// Rows are zero-based and both ends are included, so SelectRows(s, 1, 2) picks the second and
// third records. An earlier selection is dropped first, and the focus ends on the last row of the
// range.
void SelectRows(ProgramSession& s, int first, int last) {
    Table& t = *s.ActiveTable();
    t.DeselectAll();
    for (int r = first; r <= last; ++r) t.SetSelected(r, true);
    t.SetFocus(last);
    s.Settle();
}

TEST(ProgramEditing, CopiedRecordsPasteIntoAnotherDocument) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Write("from.csv", "A;B\r\n1;one\r\n2;two\r\n3;three\r\n")));
    ASSERT_TRUE(s.frame().OpenPath(s.Write("to.csv", "A;B\r\n9;nine\r\n")));
    // The window opened first holds from.csv. It has to be active before SelectRows runs, because
    // that helper works on whichever table is active.
    s.frame().MdiArea()->setActiveSubWindow(s.Windows()[0]);
    s.Settle();
    SelectRows(s, 1, 2);
    // The clipboard may still hold text from elsewhere, so Paste may rightly be enabled here. The
    // one state ruled out is Paste being enabled while the clipboard has no text.
    EXPECT_FALSE(s.Enabled(ID_EDIT_PASTE) && QApplication::clipboard()->text().isEmpty());
    ASSERT_TRUE(s.Trigger(ID_EDIT_COPY));
    EXPECT_FALSE(QApplication::clipboard()->text().isEmpty());
    EXPECT_TRUE(s.Enabled(ID_EDIT_PASTE));

    s.frame().MdiArea()->setActiveSubWindow(s.Windows()[1]);
    s.Settle();
    ASSERT_TRUE(s.Trigger(ID_EDIT_PASTE));
    // The result of the wait is not checked. A paste that did not finish shows up in the row count
    // below, with the dialog log beside it.
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); }, 500);
    const LoadedTable to = Snapshot(*s.ActiveTable());
    ASSERT_EQ(to.rows.size(), 3) << s.dialogs().Log();
    // The three rows are looked up by content, so the test does not fix whether pasted records go
    // before or after 9;nine.
    EXPECT_TRUE(to.rows.contains(QStringList{"2", "two"}));
    EXPECT_TRUE(to.rows.contains(QStringList{"3", "three"}));
    EXPECT_TRUE(to.rows.contains(QStringList{"9", "nine"}));
    EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), "*");
    // section('/', 1) is the part after the slash: the record count is checked and the focused
    // position is left open.
    EXPECT_EQ(s.Pane(ID_PANE_POSITION).section('/', 1), "3");
}

TEST(ProgramEditing, DeleteAsksAndGotoFindsTheRecord) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Write("d.csv", "N\r\n1\r\n2\r\n3\r\n4\r\n5\r\n")));
    s.Settle();
    SelectRows(s, 1, 2);
    // No keeps the records, Yes deletes them.
    s.dialogs().Button(QMessageBox::No);
    // The answer is set before the command is triggered, because the question appears as a result
    // of the command and has to find its answer waiting.
    ASSERT_TRUE(s.Trigger(ID_DELETE_RECORD));
    s.WaitFor([&] { return s.dialogs().Idle(); }, 500);
    EXPECT_EQ(s.ActiveTable()->RecordCount(), 5) << s.dialogs().Log();
    s.dialogs().Button(QMessageBox::Yes);
    // The rows are not selected again, so this also relies on the selection surviving the refused
    // delete. Rows 1 and 2 hold "2" and "3", which leaves 1, 4 and 5.
    ASSERT_TRUE(s.Trigger(ID_DELETE_RECORD));
    s.WaitFor([&] { return s.dialogs().Idle(); }, 500);
    EXPECT_EQ(s.Column(0), (QStringList{"1", "4", "5"})) << s.dialogs().Log();
    EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), "*");

    // The handler is given the dialog once it is open. A failing ASSERT inside it leaves just the
    // lambda, not the test, so the checks after the wait still run.
    s.dialogs().Dialog([](QWidget* w) {
        auto* dlg = qobject_cast<CGotoDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        // This is a one-based record number, not a value to look for: the record "3" was deleted
        // above. Of the remaining 1, 4 and 5, number 3 is index 2, and the pane shows 3/3.
        dlg->edit()->setText(QStringLiteral("3"));
        dlg->accept();
    });
    ASSERT_TRUE(s.Trigger(ID_GOTO_RECORD));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); });
    EXPECT_EQ(s.ActiveTable()->FocusedIndex(), 2);
    EXPECT_EQ(s.Pane(ID_PANE_POSITION), "3/3");
}

TEST(ProgramEditing, ImportAddsTheRecordsOfAnotherFile) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Write("base.csv", "Name;Town\r\nAnna;Porto\r\n")));
    const QString other = s.Write("more.csv", "Name;Town\r\nBruno;Graz\r\nCarla;Cork\r\n");
    s.Settle();
    // The file dialog that Import opens is answered with this path, so it must be set before the
    // trigger.
    s.dialogs().File(other);
    ASSERT_TRUE(s.Trigger(ID_IMPORT));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); });
    // Imported records follow the existing one in file order, and the header line of more.csv does
    // not become a record.
    EXPECT_EQ(s.Column(0), (QStringList{"Anna", "Bruno", "Carla"})) << s.dialogs().Log();
    EXPECT_EQ(s.Column(1), (QStringList{"Porto", "Graz", "Cork"}));
    EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), "*");
}

}  // namespace

namespace {

// A right-click as the mouse gives it, at `local` of `w`.
void RightClick(QWidget* w, QPoint local) {
    // The event carries the point in both widget and screen coordinates. sendEvent delivers it
    // directly and does not take ownership, so it can live on the stack. Answers for whatever the
    // click opens must be queued before this call.
    QContextMenuEvent e(QContextMenuEvent::Mouse, local, w->mapToGlobal(local), Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST(ProgramEditing, TheColumnMenuOfTheHeaderRenamesTheColumn) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Sample("customers.csv")));
    s.Settle();
    QHeaderView* h = s.ActiveView()->horizontalHeader();
    const int city = 3;
    // Two things open one after the other, the menu and then the name dialog. Both answers are
    // queued before the click that starts the chain.
    s.dialogs().MenuChoice(ID_RENAME_COLUMN);
    s.dialogs().Dialog([](QWidget* w) {
        auto* dlg = qobject_cast<CColumnNameDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->edit()->setText(QStringLiteral("Town"));
        dlg->accept();
    });
    // The header is a scroll area, so the event goes to its viewport and the position is taken in
    // viewport coordinates. The 5 pixels move the point off the section's left edge and into the
    // column.
    RightClick(h->viewport(), QPoint(h->sectionViewportPosition(city) + 5, h->height() / 2));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); });
    // A click on the header is recorded as row -2, which no cell can have, while the column is
    // still the real one. The cell click further down gives row 2 and column 1.
    EXPECT_EQ(s.ActiveTable()->LastClickRow(), -2);
    EXPECT_EQ(s.ActiveTable()->LastClickColumn(), city);
    EXPECT_TRUE(s.dialogs().lastMenuEnabled.contains(ID_RENAME_COLUMN)) << s.dialogs().Log();
    EXPECT_EQ(s.HeaderTexts()[city], "Town") << s.dialogs().Log();
    EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), "*");

    // On a cell the other menu opens, with the field editors enabled and the header items off.
    QTableView* v = s.ActiveView();
    s.dialogs().MenuChoice(0);
    RightClick(v->viewport(), v->visualRect(v->model()->index(2, 1)).center());
    // A menu is a popup and not a modal dialog, so this wait looks at activePopupWidget.
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activePopupWidget(); });
    EXPECT_EQ(s.ActiveTable()->LastClickRow(), 2);
    EXPECT_EQ(s.ActiveTable()->LastClickColumn(), 1);
    EXPECT_TRUE(s.dialogs().lastMenuEnabled.contains(ID_EDIT_FIELD_IN_WINDOW)) << s.dialogs().Log();
    EXPECT_FALSE(s.dialogs().lastMenuEnabled.contains(ID_RENAME_COLUMN));
}

}  // namespace

namespace {

// A double-click as the window system gives it: press and release, then the
// second press arrives as the double-click.
void DoubleClick(QTableView* v, int row, int column) {
    // visualRect answers in viewport coordinates, which is why the mouse events are sent to the
    // viewport and not to the view. The cell has to be scrolled into sight for its centre to be
    // hit.
    const QPoint at = v->visualRect(v->model()->index(row, column)).center();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, at);
}

TEST(ProgramEditing, ADoubleClickOpensTheFormOrTheEditorInTheCell) {
    ProgramSession s;
    ASSERT_TRUE(
        s.frame().OpenPath(s.Write("e.csv", "Name;Town\r\nAnna;Porto\r\nBruno;Graz\r\nCarla;Cork\r\n")));
    s.Settle();
    QTableView* v = s.ActiveView();
    // The default action: the record form on the clicked record.
    DoubleClick(v, 2, 1);
    // No answer was queued for this dialog, so the wait goes by the list of dialogs seen.
    s.WaitFor([&] { return !s.dialogs().seen.isEmpty() && !QApplication::activeModalWidget(); });
    ASSERT_FALSE(s.dialogs().seen.isEmpty());
    EXPECT_EQ(s.dialogs().seen[0].kind, "CEditDlg");
    // Row 2 is zero-based, so the form names it as record 3 of 3.
    EXPECT_TRUE(s.dialogs().seen[0].title.contains("3/3")) << s.dialogs().Log();

    // Action 1: the editor in the cell; Return keeps the typed text.
    s.frame().ProgramSettings().subEdit = 1;
    DoubleClick(v, 1, 1);
    ASSERT_TRUE(s.WaitFor([&] { return s.frame().ActiveTableWindow()->FieldEditorOpen(); }, 1000))
        << s.dialogs().Log();
    QLineEdit* editor = nullptr;
    // Line edits that are hidden under the viewport are passed over; the visible one is the open
    // editor.
    for (QLineEdit* e : v->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(s.Enabled(ID_ADD_RECORD));  // not while the field editor is open
    // The cell's text is selected so that typing replaces "Graz" instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Wien"));
    QTest::keyClick(editor, Qt::Key_Return);
    s.Settle();
    EXPECT_EQ(s.Column(1), (QStringList{"Porto", "Wien", "Cork"})) << s.dialogs().Log();
    EXPECT_FALSE(s.frame().ActiveTableWindow()->FieldEditorOpen());
    EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), "*");
    // The list keeps growing through the test, so the single entry is the form from the first
    // double-click. The second double-click opened no dialog.
    EXPECT_EQ(s.dialogs().seen.size(), 1) << s.dialogs().Log();
}

}  // namespace

namespace {

TEST(ProgramEditing, NewRecordThroughTheFormAndDuplicateRecord) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Write("n.csv", "Name;Town\r\nAnna;Porto\r\nBruno;Graz\r\n")));
    s.Settle();
    s.dialogs().Dialog([](QWidget* w) {
        auto* dlg = qobject_cast<CEditDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->field(0)->setText(QStringLiteral("Carla"));
        dlg->field(1)->setText(QStringLiteral("Cork"));
        dlg->okButton()->click();
    });
    ASSERT_TRUE(s.Trigger(ID_NEW_RECORD));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); });
    const LoadedTable t = Snapshot(*s.ActiveTable());
    ASSERT_EQ(t.rows.size(), 3) << s.dialogs().Log();
    EXPECT_TRUE(t.rows.contains(QStringList{"Carla", "Cork"}));
    EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), "*");

    // Duplicate Record copies the focused record next to it.
    s.ActiveTable()->DeselectAll();
    // The focus decides what is duplicated: row 0 is Anna, so Anna;Porto must occur twice among
    // four records.
    s.ActiveTable()->SelectAndShow(0, 0);
    s.Settle();
    ASSERT_TRUE(s.Trigger(ID_DUPLICATE_RECORD));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); }, 300);
    const LoadedTable d = Snapshot(*s.ActiveTable());
    ASSERT_EQ(d.rows.size(), 4) << s.dialogs().Log();
    EXPECT_EQ(d.rows.count(QStringList{"Anna", "Porto"}), 2);
}

}  // namespace

namespace {

// A Windows-1252 table lacks most letters: what an edit typed beyond them goes in as
// '?', one for each character, and the status bar says how many.
TEST(ProgramEditing, LettersTheCodePageLacksAreToldAfterTheEdit) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Write("w.csv", "Nom;Ville\r\nH\xE9l\xE8ne;Z\xFCrich\r\n")));
    s.Settle();
    // The expected bytes and the message below both depend on this encoding, so the test stops
    // here if the file was read as something else.
    ASSERT_EQ(s.ActiveTable()->fileFormat.encoding, "Windows-1252");
    s.dialogs().Dialog([](QWidget* w) {
        auto* dlg = qobject_cast<CEditDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        // The literal is broken before the d because a hex escape swallows the hex digits that
        // follow it. The four-byte sequence becomes two QChars in the string, yet it must count as
        // one character.
        dlg->field(1)->setText(
            QString::fromUtf8("\xC5\x81\xC3\xB3"
                              "d\xC5\xBA \xF0\x9F\x98\x80 \xE2\x82\xAC"));
        dlg->okButton()->click();
    });
    ASSERT_TRUE(s.Trigger(ID_EDIT_RECORD));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); });
    s.Settle();
    // The field holds bytes in the table's encoding, not UTF-8. Three characters became '?',
    // matching the 3 in the message, while \xF3 and the euro sign at \x80 were kept.
    EXPECT_EQ(s.ActiveTable()->RecordAt(0).Field(1),
              "?\xF3"
              "d? ? \x80");
    EXPECT_EQ(s.frame().statusBar()->currentMessage(),
              "3 character(s) cannot be written in Windows-1252 and were written as ?.");
    // An edit the code page can hold says nothing.
    s.frame().statusBar()->clearMessage();
    s.dialogs().Dialog([](QWidget* w) {
        auto* dlg = qobject_cast<CEditDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->field(1)->setText(QString::fromUtf8("Gen\xC3\xA8ve \xE2\x82\xAC"));
        dlg->okButton()->click();
    });
    ASSERT_TRUE(s.Trigger(ID_EDIT_RECORD));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); });
    s.Settle();
    EXPECT_EQ(s.ActiveTable()->RecordAt(0).Field(1), "Gen\xE8ve \x80");
    // The bar was cleared before this edit, so the earlier message cannot be mistaken for a new
    // one. Other messages are allowed.
    EXPECT_FALSE(s.frame().statusBar()->currentMessage().contains("cannot be written"));
}

}  // namespace
