// Keys pressed in the running program as the window system delivers them (through
// the frame's window, so shortcuts are matched as for a user): the keys of the
// accelerator table reach their commands with the focus in a table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include "ProgramTestSupport.h"
#include "engine/app/CommandIds.h"
#include "engine/table/Table.h"
#include "gui/app/CMainFrame.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

class ProgramKeys : public ::testing::Test {
protected:
    void SetUp() override {
        a = s.Write("a.csv", "Name;Town\r\nAnna;Porto\r\nBruno;Graz\r\nCarla;Porto\r\n");
        b = s.Write("b.csv", "X\r\n1\r\n");
        ASSERT_TRUE(s.frame().OpenPath(a));
        ASSERT_TRUE(s.frame().OpenPath(b));
        s.frame().MdiArea()->setActiveSubWindow(s.Windows()[0]);
        s.Settle();
        Focus();
    }
    void Focus() {
        s.frame().activateWindow();
        QApplication::setActiveWindow(&s.frame());
        if (QTableView* v = s.ActiveView()) v->setFocus();
        s.Settle();
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(s.frame().windowHandle(), key, mods);
        s.Settle();
    }
    ProgramSession s;
    QString a, b;
};

TEST_F(ProgramKeys, SelectAllSearchNextAndNextDocument) {
    ASSERT_EQ(s.ActiveTitle(), "a.csv");
    ASSERT_EQ(QApplication::focusWidget(), s.ActiveView());
    Press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(s.ActiveTable()->SelectedCount(), 3);

    // Ctrl+Tab goes to the next document and back.
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(s.ActiveTitle(), "b.csv");
    Focus();
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(s.ActiveTitle(), "a.csv");
}

TEST_F(ProgramKeys, CtrlNOpensANewTableAndAltAAddsARecord) {
    Press(Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(s.ActiveTable()->RecordCount(), 4);
    EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), "*");
    // Ctrl+S writes the file in place.
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), " ") << s.dialogs().Log();
    EXPECT_EQ(LoadWithEngine(a).rows.size(), 4);
    Press(Qt::Key_N, Qt::ControlModifier);
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); }, 500);
    EXPECT_EQ(s.Windows().size(), 3);
    EXPECT_EQ(s.ActiveTitle(), "Mirelo1");
}

// Alt+S is the Search command's key and the "&Search" menu's mnemonic: the command wins.
TEST_F(ProgramKeys, AltSOpensTheSearchDialogNotTheSearchMenu) {
    QString shown;
    s.dialogs().Dialog([&shown](QWidget* w) {
        shown = QString::fromLatin1(w->metaObject()->className());
        w->close();
    });
    Press(Qt::Key_S, Qt::AltModifier);
    s.WaitFor([&] { return !shown.isEmpty(); }, 2000);
    EXPECT_EQ(shown, "CSearchDlg") << s.dialogs().Log();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

}  // namespace
