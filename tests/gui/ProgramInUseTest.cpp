// The running program as a user meets it, keys delivered through the frame's window:
// commands given while the on-site editor is open, keys inside the editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include "ProgramTestSupport.h"
#include "engine/app/CommandIds.h"
#include "engine/table/Table.h"
#include "gui/app/CMainFrame.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

class ProgramInUse : public ::testing::Test {
protected:
    void Open(const std::string& bytes) {
        ASSERT_TRUE(s.frame().OpenPath(s.Write("t.csv", bytes)));
        s.Settle();
        s.frame().activateWindow();
        QApplication::setActiveWindow(&s.frame());
        s.ActiveView()->setFocus();
        s.Settle();
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(s.frame().windowHandle(), key, mods);
        s.Settle();
    }
    // The on-site editor on a cell, as the cell menu opens it.
    QLineEdit* EditCell(int row, int column) {
        Table& t = *s.ActiveTable();
        t.SetLastClick(row, column);
        auto* view = qobject_cast<CMirelo01View*>(s.ActiveView());
        if (!view || !view->HandleCommand(ID_EDIT_FIELD_ON_SITE)) return nullptr;
        s.Settle();
        return qobject_cast<QLineEdit*>(QApplication::focusWidget());
    }
    ProgramSession s;
};

// A record command given while the editor is open stores the typed text in the
// record it was typed for, then acts: nothing lands in a neighbour.
TEST_F(ProgramInUse, RecordCommandsStoreTheOpenEditorFirst) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QStringList cities;
    };
    const Case cases[] = {
        {Qt::Key_Up, Qt::AltModifier, {"Berlin", "XXX", "Bern", "Rome"}},
        {Qt::Key_Down, Qt::AltModifier, {"Berlin", "Bern", "Rome", "XXX"}},
        {Qt::Key_D, Qt::AltModifier, {"Berlin", "Bern", "XXX", "XXX", "Rome"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.mods).toString().toStdString());
        Open("Id;City\r\n1;Berlin\r\n2;Bern\r\n3;Paris\r\n4;Rome\r\n");
        QLineEdit* edit = EditCell(2, 1);
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, "XXX");
        Press(c.key, c.mods);
        EXPECT_EQ(s.Column(1), c.cities);
        s.ActiveTable()->MarkSaved();  // closes without the save question
        s.frame().MdiArea()->closeAllSubWindows();
        s.Settle();
    }
}

// Insert inside the editor is no New Record.
TEST_F(ProgramInUse, InsertInsideTheEditorOpensNothing) {
    Open("Id;City\r\n1;Berlin\r\n");
    QLineEdit* edit = EditCell(0, 1);
    ASSERT_NE(edit, nullptr);
    Press(Qt::Key_Insert);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(s.dialogs().seen.isEmpty()) << s.dialogs().Log();
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

// Ctrl+F4 closes the active document.
TEST_F(ProgramInUse, CtrlF4ClosesTheDocument) {
    Open("Id\r\n1\r\n");
    ASSERT_TRUE(s.frame().OpenPath(s.Write("u.csv", "X\r\n2\r\n")));
    s.Settle();
    s.ActiveView()->setFocus();
    ASSERT_EQ(s.Windows().size(), 2);
    Press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(s.Windows().size(), 1);
    EXPECT_EQ(s.ActiveTitle(), "t.csv");
}

// An edit in the on-site editor shows the modified mark in the status bar and the
// frame's title as soon as it is stored.
TEST_F(ProgramInUse, TheModifiedMarkFollowsAnOnSiteEdit) {
    Open("Id;City\r\n1;Berlin\r\n2;Bern\r\n");
    EXPECT_NE(s.Pane(ID_PANE_MODIFIED), "*");
    EXPECT_EQ(s.frame().windowTitle(), "Mirelo - t.csv");
    QLineEdit* edit = EditCell(0, 1);
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "X");
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
    s.WaitFor([&] { return s.Pane(ID_PANE_MODIFIED) == "*"; }, 1000);
    EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), "*");
    EXPECT_EQ(s.frame().windowTitle(), "Mirelo - t.csv *");
}

// Typing on a cell edits it from the typed character; F2 edits it with its text kept.
TEST_F(ProgramInUse, TypingOnACellEditsIt) {
    struct Case {
        std::vector<Qt::Key> keys;
        const char* field;
    };
    const Case cases[] = {
        {{Qt::Key_Z, Qt::Key_Q}, "zq"},
        {{Qt::Key_F2, Qt::Key_Q}, "Bernq"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Open("Id;City\r\n1;Berlin\r\n2;Bern\r\n");
        auto* view = qobject_cast<CMirelo01View*>(s.ActiveView());
        ASSERT_NE(view, nullptr);
        view->setCurrentIndex(view->model()->index(1, 1));
        s.Settle();
        for (Qt::Key k : c.keys) Press(k);
        ASSERT_TRUE(view->EditorOpen());
        Press(Qt::Key_Return);
        EXPECT_EQ(s.Column(1), (QStringList{"Berlin", c.field}));
        s.ActiveTable()->MarkSaved();
        s.frame().MdiArea()->closeAllSubWindows();
        s.Settle();
    }
}

}  // namespace
