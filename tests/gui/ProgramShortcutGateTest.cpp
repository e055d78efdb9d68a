// A key of the command table runs its command only when the enabling rules allow it,
// as the menu shows it: Alt+Up on the first record does nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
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

TEST(ProgramShortcutGate, AKeyRunsItsCommandOnlyWhenTheRulesEnableIt) {
    ProgramSession s;
    const QString a = s.Write("a.csv", "Name\r\nAnna\r\nBruno\r\nCarla\r\n");
    ASSERT_TRUE(s.frame().OpenPath(a));
    s.Settle();
    int runs = 0;
    // Adds 1 for a Move Record Up and 0 for any other command, so `runs` counts that one command
    // alone.
    QObject::connect(&s.frame(), &CMainFrame::CommandRun,
                     [&runs](int id) { runs += id == ID_MOVE_RECORD_UP; });
    auto first = [&s] { return std::string(s.ActiveTable()->RecordAt(0).Field(0)); };
    // Key matching depends on the active window and the focused widget, so both are set before a
    // key is sent to the frame's window handle.
    s.frame().activateWindow();
    QApplication::setActiveWindow(&s.frame());
    s.ActiveView()->setFocus();
    s.Settle();

    ASSERT_EQ(s.ActiveTable()->FocusedIndex(), 0);
    EXPECT_FALSE(s.frame().CommandEnabled(ID_MOVE_RECORD_UP));
    // Row 0 has no record above it, so the key must leave both the run count and the order alone.
    QTest::keyClick(s.frame().windowHandle(), Qt::Key_Up, Qt::AltModifier);
    s.Settle();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(first(), "Anna");

    // A plain Down moves the focus from Anna to Bruno without reordering, which is what enables
    // the command.
    QTest::keyClick(s.frame().windowHandle(), Qt::Key_Down);
    s.Settle();
    ASSERT_EQ(s.ActiveTable()->FocusedIndex(), 1);
    EXPECT_TRUE(s.frame().CommandEnabled(ID_MOVE_RECORD_UP));
    QTest::keyClick(s.frame().windowHandle(), Qt::Key_Up, Qt::AltModifier);
    s.Settle();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(first(), "Bruno");
    // The focus travels with the moved record: Bruno goes from index 1 to 0.
    EXPECT_EQ(s.ActiveTable()->FocusedIndex(), 0);
}

}  // namespace
