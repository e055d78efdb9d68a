// Extended Sort and Replace through their dialogs in the running program, and the
// Preferences that hide the documents bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <algorithm>

#include "ProgramTestSupport.h"
#include "engine/app/CommandIds.h"
#include "engine/table/Table.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/CPreferDlg.h"
#include "gui/search/CReplaceDlg.h"
#include "gui/sort/CExtSortDlg.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

TEST(ProgramSortReplace, ExtendedSortByTwoKeysOrdersTheScreen) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Write("n.csv", "Group;Value\r\nb;10\r\na;9\r\nb;2\r\na;100\r\n")));
    s.Settle();
    // The handler is queued before the command is triggered, so it is in place when the dialog
    // opens. A failed ASSERT in it leaves only the lambda, not the test.
    s.dialogs().Dialog([](QWidget* w) {
        auto* dlg = qobject_cast<CExtSortDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->keyBox(0)->setCurrentIndex(0);   // Group
        dlg->kindBox(0)->setCurrentIndex(0);  // Generic
        dlg->keyBox(1)->setCurrentIndex(1);   // Value
        // The values tell a numeric order from a textual one: as text "100" comes before "9" and
        // "10" before "2", while as numbers 9 precedes 100 and 2 precedes 10.
        dlg->kindBox(1)->setCurrentIndex(2);  // Numeric
        dlg->sortButton()->click();
    });
    ASSERT_TRUE(s.Trigger(ID_EXTENDED_SORT));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); });
    EXPECT_EQ(s.Column(0), (QStringList{"a", "a", "b", "b"})) << s.dialogs().Log();
    EXPECT_EQ(s.Column(1), (QStringList{"9", "100", "2", "10"}));
    // The table reports the kind picked at box index 2 as 3, so box indexes and sort kinds are
    // numbered differently.
    EXPECT_EQ(s.ActiveTable()->SortKinds()[1], 3);
    // Resort becomes available once the table has sort keys to apply again.
    EXPECT_TRUE(s.Enabled(ID_RESORT));
}

TEST(ProgramSortReplace, ReplaceAllChangesEveryOccurrenceInTheField) {
    ProgramSession s;
    // Porto stands twice under Town and once under Name, in the last record, so a replacement that
    // ignored the chosen field would show in column 0.
    ASSERT_TRUE(s.frame().OpenPath(
        s.Write("t.csv", "Name;Town\r\nAnna;Porto\r\nBruno;Graz\r\nCarla;Porto\r\nPorto;Cork\r\n")));
    s.Settle();
    s.dialogs().Dialog([](QWidget* w) {
        auto* dlg = qobject_cast<CReplaceDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->searchEdit()->setText(QStringLiteral("Porto"));
        dlg->replaceEdit()->setText(QStringLiteral("Lisboa"));
        dlg->fieldList()->setCurrentIndex(1);  // Town only
        dlg->searchButton()->click();
    });
    // The first occurrence asks; Replace All answers for the rest.
    s.dialogs().Dialog([](QWidget* w) {
        // findChild matches the object name, not the caption, so this lookup relies on the button
        // being named "Replace All".
        auto* all = w->findChild<QPushButton*>(QStringLiteral("Replace All"));
        ASSERT_NE(all, nullptr) << w->metaObject()->className();
        all->click();
    });
    ASSERT_TRUE(s.Trigger(ID_REPLACE));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); });
    EXPECT_EQ(s.Column(1), (QStringList{"Lisboa", "Graz", "Lisboa", "Cork"})) << s.dialogs().Log();
    EXPECT_EQ(s.Column(0), (QStringList{"Anna", "Bruno", "Carla", "Porto"}));
    EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), "*");
}

TEST(ProgramSortReplace, PreferencesWithoutTheDocumentsBarHideIt) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Write("p.csv", "A\r\n1\r\n")));
    s.Settle();
    // Checked first, since finding the bar hidden at the end proves nothing unless it was visible
    // before.
    ASSERT_TRUE(s.frame().DocumentsBar()->isVisible());
    s.dialogs().Dialog([](QWidget* w) {
        auto* dlg = qobject_cast<CPreferDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        QCheckBox* bar = nullptr;
        // The box is found by part of its label; leaving out the first letter makes the match work
        // for "Document" and "document" alike. With several matches the last one would be taken.
        for (QCheckBox* c : dlg->findChildren<QCheckBox*>())
            if (c->text().contains(QStringLiteral("ocument"))) bar = c;
        ASSERT_NE(bar, nullptr);
        bar->setChecked(false);
        dlg->accept();
    });
    ASSERT_TRUE(s.Trigger(ID_PREFERENCES));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); });
    EXPECT_FALSE(s.frame().DocumentsBar()->isVisible()) << s.dialogs().Log();
    // The stored setting is checked besides the widget, so hiding the bar without recording the
    // choice would fail.
    EXPECT_FALSE(s.frame().CurrentSettings().docButBar);
}

}  // namespace
