// Undo and redo in the running program: Ctrl+Z after a Delete Record and after an
// edit in the record form, Ctrl+Y forward again, the Edit menu naming the step, and
// Ctrl+Z inside the cell editor undoing its own text only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include "ProgramTestSupport.h"
#include "engine/app/CommandIds.h"
#include "engine/table/Table.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/CPreferDlg.h"
#include "gui/edit/CEditDateTime.h"
#include "gui/edit/CEditDlg.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// The expected bytes of a save after everything was undone, so separators and CR LF line ends
// count as much as the text.
constexpr char kFile[] = "Name;Town\r\nAnna;Porto\r\nBruno;Graz\r\nCarla;Cork\r\nDora;Riga\r\n";

// A file that cannot be opened gives an empty array, which then fails the comparison with the
// expected bytes.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Needs an active table view as the key's target; settling afterwards brings menu texts and panes
// up to date.
void Key(ProgramSession& s, Qt::Key key, Qt::KeyboardModifiers mods) {
    QTest::keyClick(s.ActiveView(), key, mods);
    s.Settle();
}

// Follows one table's history through a delete, its undo and redo, a form edit and a save, so each
// part depends on the state the one before it left.
TEST(ProgramUndo, CtrlZTakesBackADeleteAndARecordFormEdit) {
    ProgramSession s;
    const QString path = s.Write("u.csv", kFile);
    ASSERT_TRUE(s.frame().OpenPath(path));
    s.Settle();
    EXPECT_FALSE(s.Enabled(ID_EDIT_UNDO));
    s.ActiveView()->setFocus();

    Table& t = *s.ActiveTable();
    t.DeselectAll();
    // Rows 1 and 2 are Bruno and Carla, which leaves Anna and Dora after the delete.
    t.SetSelected(1, true);
    t.SetSelected(2, true);
    t.SetFocus(2);
    s.Settle();
    // Queued before the trigger, because the question is answered while Trigger is still running.
    s.dialogs().Button(QMessageBox::Yes);
    ASSERT_TRUE(s.Trigger(ID_DELETE_RECORD));
    s.WaitFor([&] { return s.dialogs().Idle(); }, 500);
    ASSERT_EQ(s.Column(0), (QStringList{"Anna", "Dora"})) << s.dialogs().Log();
    EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), "*");
    ASSERT_TRUE(s.Enabled(ID_EDIT_UNDO));
    EXPECT_EQ(s.MenuAction(ID_EDIT_UNDO)->text(), QStringLiteral("&Undo Delete 2 Records\tCtrl+Z"));

    Key(s, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(s.Column(0), (QStringList{"Anna", "Bruno", "Carla", "Dora"}));
    EXPECT_EQ(t.SelectedIndices(), (std::vector<int>{1, 2}));  // what came back is selected
    // Undoing every change since loading also clears the modified mark.
    EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), " ");
    EXPECT_EQ(s.MenuAction(ID_EDIT_REDO)->text(), QStringLiteral("&Redo Delete 2 Records\tCtrl+Y"));
    Key(s, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(s.Column(0), (QStringList{"Anna", "Dora"}));
    Key(s, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // nothing more to redo
    // Takes the redone delete back again, so that row 3 is Dora for the form edit below.
    Key(s, Qt::Key_Z, Qt::ControlModifier);

    // An edit in the record form.
    t.DeselectAll();
    t.SelectAndShow(3, 0);
    s.Settle();
    s.dialogs().Dialog([](QWidget* w) {
        auto* dlg = qobject_cast<CEditDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        // Field 1 is the town, so Dora's Riga becomes Oslo.
        dlg->field(1)->setText(QStringLiteral("Oslo"));
        dlg->okButton()->click();
    });
    ASSERT_TRUE(s.Trigger(ID_EDIT_RECORD));
    // The queue is already empty before the handler has run, so the wait also needs the form to be
    // gone.
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); });
    ASSERT_EQ(s.Column(1), (QStringList{"Porto", "Graz", "Cork", "Oslo"})) << s.dialogs().Log();
    EXPECT_EQ(s.MenuAction(ID_EDIT_UNDO)->text(), QStringLiteral("&Undo Edit Record\tCtrl+Z"));
    // The form had the focus; the keys below are meant for the table.
    s.ActiveView()->setFocus();
    Key(s, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(s.Column(1), (QStringList{"Porto", "Graz", "Cork", "Riga"}));
    EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), " ");
    // The delete was undone before the edit was made, so with the edit undone no step is left to
    // take back.
    EXPECT_FALSE(s.Enabled(ID_EDIT_UNDO));

    // Saved back where it started, the file keeps its bytes.
    ASSERT_TRUE(s.Trigger(ID_FILE_SAVE));
    EXPECT_EQ(FileBytes(path), QByteArray(kFile));
    // The saved state is a point in the history: redo goes on from it.
    Key(s, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(s.Column(1), (QStringList{"Porto", "Graz", "Cork", "Oslo"}));
    EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), "*");
}

TEST(ProgramUndo, AHeaderDragIsAStep) {
    ProgramSession s;
    const QString path = s.Write("d.csv", kFile);
    ASSERT_TRUE(s.frame().OpenPath(path));
    s.Settle();
    // Moves the section in code; the header reports it with the same sectionMoved signal as a drag
    // with the mouse.
    s.ActiveView()->horizontalHeader()->moveSection(1, 0);
    s.Settle();
    EXPECT_EQ(s.HeaderTexts(), (QStringList{"Town", "Name"}));
    EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), "*");  // a save writes the new order
    EXPECT_EQ(s.MenuAction(ID_EDIT_UNDO)->text(), QStringLiteral("&Undo Move Column\tCtrl+Z"));
    s.ActiveView()->setFocus();
    Key(s, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(s.HeaderTexts(), (QStringList{"Name", "Town"}));
    // Checks the header itself as well as the texts: the first visual position must hold column 0
    // again.
    EXPECT_EQ(s.ActiveView()->horizontalHeader()->logicalIndex(0), 0);
    EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), " ");
    Key(s, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(s.HeaderTexts(), (QStringList{"Town", "Name"}));
    ASSERT_TRUE(s.Trigger(ID_FILE_SAVE));
    // The header line is 4 + 1 + 4 characters and CR LF, 11 bytes in all.
    EXPECT_EQ(FileBytes(path).left(11), QByteArray("Town;Name\r\n"));
}

TEST(ProgramUndo, PreferencesSetTheUndoMemoryOfEveryTable) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Write("a.csv", kFile)));
    s.Settle();
    // Kept across the dialog to show that a table already open gets the new limit too, not just
    // one opened later.
    const TableHistory* first = s.ActiveTable()->History();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Limit(), size_t{256} << 20);  // a small file: the 256 MB floor
    s.dialogs().Dialog([](QWidget* w) {
        auto* dlg = qobject_cast<CPreferDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        auto* spin = dlg->findChild<QSpinBox*>("spinUndoMemory");
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->text(), QStringLiteral("Automatic"));
        spin->setValue(64);
        dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_TRUE(s.Trigger(ID_PREFERENCES));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); });
    // A default QSettings reads from the session's folder, since the session redirected the user
    // scope there.
    EXPECT_EQ(QSettings().value("Settings/UndoMemory").toInt(), 64) << s.dialogs().Log();
    // The setting is in megabytes and the limit in bytes: 64 << 20 is 67108864.
    EXPECT_EQ(first->Limit(), size_t{64} << 20);
    ASSERT_TRUE(s.frame().OpenPath(s.Write("b.csv", kFile)));
    s.Settle();
    EXPECT_EQ(s.ActiveTable()->History()->Limit(), size_t{64} << 20);
}

TEST(ProgramUndo, CtrlZInTheCellEditorUndoesItsTextOnly) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Write("c.csv", kFile)));
    s.Settle();
    Table& t = *s.ActiveTable();
    t.SetField(0, 1, "Lisboa");  // a step the editor's Ctrl+Z must leave alone
    s.Settle();
    // A double click opens the editor in the cell.
    s.frame().ProgramSettings().subEdit = 1;
    QTableView* v = s.ActiveView();
    // Row 1, column 1 is Bruno's town, Graz, a different cell from the one changed above.
    const QPoint at = v->visualRect(v->model()->index(1, 1)).center();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
    // The editor may open only after some events have run, so the test waits for it instead of
    // looking at once.
    ASSERT_TRUE(s.WaitFor([&] { return s.frame().ActiveTableWindow()->FieldEditorOpen(); }, 1000));
    QLineEdit* editor = nullptr;
    // The viewport can hold other line edits that are hidden; the visible one is the open editor.
    for (QLineEdit* e : v->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    // With the focus in the editor the table's own Undo is off, which leaves Ctrl+Z to the line
    // edit.
    EXPECT_FALSE(s.Enabled(ID_EDIT_UNDO));
    editor->selectAll();
    // Typing over the selection replaces Graz, so undoing it has to bring back the old text and
    // not an empty box.
    QTest::keyClicks(editor, QStringLiteral("Wien"));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    s.Settle();
    EXPECT_EQ(editor->text(), QStringLiteral("Graz"));
    // The earlier step on row 0 still stands, so the key did not reach the table's history.
    EXPECT_EQ(t.RecordAt(0).Field(1), "Lisboa");
}

}  // namespace
