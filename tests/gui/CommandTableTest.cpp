// The program's command table against what the user meets: every command of the
// menus, the toolbar and the context menus has one entry, and what the frame enables
// is what the engine's rules say.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <map>
#include <memory>

#include "ProgramTestSupport.h"
#include "engine/app/CommandIds.h"
#include "engine/app/CommandRules.h"
#include "engine/table/Table.h"
#include "gui/app/CMainFrame.h"
#include "gui/main/ProgramCommands.h"
#include "gui/view/ViewMenus.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

void CollectIds(const QList<QAction*>& actions, std::map<int, QString>& ids, const QString& where) {
    for (QAction* a : actions) {
        if (a->menu()) {
            emit a->menu()->aboutToShow();  // menus that fill themselves when they open
            CollectIds(a->menu()->actions(), ids, where + "/" + a->menu()->title());
            continue;
        }
        bool ok = false;
        const int id = a->data().toInt(&ok);
        // Recent files and the window list are entries of files and windows, not commands.
        if (!ok || id == 0 || IsRecentFileCommand(id) || IsDocumentBarCommand(id)) continue;
        ids.emplace(id, where + "/" + a->text());
    }
}

TEST(CommandTable, EveryCommandOfTheMenusHasExactlyOneEntry) {
    const CommandTable table = ProgramCommands();
    EXPECT_TRUE(table.Refused().empty()) << "an id was added twice: " << table.Refused().front();

    ProgramSession s;
    const QString a = s.Write("a.csv", "Name;Town\r\nAnna;Porto\r\n");
    ASSERT_TRUE(s.frame().OpenPath(a));  // the Window menu lists documents too
    s.Settle();
    std::map<int, QString> ids;
    CollectIds(s.frame().menuBar()->actions(), ids, "menu");
    CollectIds(s.frame().MainToolBar()->actions(), ids, "toolbar");
    std::unique_ptr<QMenu> cell(ViewMenus::BuildCellMenu(nullptr));
    std::unique_ptr<QMenu> column(ViewMenus::BuildColumnMenu(nullptr));
    CollectIds(cell->actions(), ids, "cell menu");
    CollectIds(column->actions(), ids, "column menu");
    ASSERT_GT(ids.size(), 80u);

    for (const auto& [id, where] : ids) {
        int entries = 0;
        for (const Command& c : table.Entries()) entries += c.id == id;
        EXPECT_EQ(entries, 1) << id << " " << where.toStdString();
        // An entry the user can choose carries it out somewhere.
        const Command* c = table.Find(id);
        if (c && id != ID_BROWSE) {
            EXPECT_TRUE(c->onView || c->onDocument || c->onFrame) << id;
        }
    }
    // The frame made one action per entry and bound each entry's keys to it alone.
    std::map<QString, int> keyOwner;
    for (const Command& c : table.Entries()) {
        QAction* action = s.frame().Action(c.id);
        ASSERT_NE(action, nullptr) << c.id;
        for (const QKeySequence& k : action->shortcuts()) {
            auto [it, fresh] = keyOwner.emplace(k.toString(), c.id);
            EXPECT_TRUE(fresh) << k.toString().toStdString() << " bound to " << it->second << " and " << c.id;
        }
    }
    EXPECT_EQ(keyOwner.at(QStringLiteral("Ctrl+Z")), ID_EDIT_UNDO);
    EXPECT_EQ(keyOwner.at(QStringLiteral("Alt+Backspace")), ID_EDIT_UNDO);
    EXPECT_EQ(keyOwner.at(QStringLiteral("F3")), ID_SEARCH_NEXT);
    EXPECT_EQ(keyOwner.at(QStringLiteral("Shift+F3")), ID_FIND_PREVIOUS);
}

// The program's enabling is the engine's rule for every entry of a view or a document,
// over table states that tell the rules apart: no row, a focused row, a header click,
// a cell click, a sort key, the filter bar and the extended filter.
TEST(CommandTable, TheEngineRulesDecideWhatTheProgramEnables) {
    ProgramSession s;
    const QString a = s.Write("a.csv", "Name;Town;Code\r\nAnna;Porto;1\r\nBruno;Braga;2\r\nCarla;Faro;3\r\n");
    ASSERT_TRUE(s.frame().OpenPath(a));
    s.Settle();
    Table& t = *s.ActiveTable();
    const CommandTable& commands = s.frame().Commands();

    struct Case {
        const char* name;
        std::function<void(Table&)> set;
    };
    const Case cases[] = {
        {"as loaded", [](Table&) {}},
        {"last row focused", [](Table& x) { x.SelectAndShow(x.RecordCount() - 1, 0); }},
        {"two selected, first focused",
         [](Table& x) {
             x.DeselectAll();
             x.SelectAndShow(0, 0);
             x.SetSelected(1, true);
         }},
        {"header click on the last column", [](Table& x) { x.SetLastClick(-2, 2); }},
        {"header click on a sort key",
         [](Table& x) {
             x.SetLastClick(-2, 0);
             x.SetSorting({{0, -1, -1}, x.SortKinds(), x.SortDescending()});
             x.SetSorting({x.SortColumns(), {3, 1, 1}, x.SortDescending()});
         }},
        {"cell click", [](Table& x) { x.SetLastClick(1, 1); }},
        {"filter bar", [](Table& x) { x.SetFilterMode(1); }},
        {"extended filter", [](Table& x) { x.SetFilterMode(2); }},
        {"no rows", [](Table& x) { x.ClearTable(); }},
    };
    for (const Case& c : cases) {
        c.set(t);
        for (const bool clipboardText : {false, true}) {
            if (clipboardText)
                QApplication::clipboard()->setText(QStringLiteral("x;y"));
            else
                QApplication::clipboard()->clear();
            s.Settle();
            s.frame().UpdatePass();
            const TableCommandState ts = CollectTableState(t, false, true);
            const FrameCommandState fs{1, 0, clipboardText};
            int compared = 0;
            for (const Command& e : commands.Entries()) {
                if (e.scope != CommandScope::View && e.scope != CommandScope::Document) continue;
                if (!e.onView && !e.onDocument) continue;
                QAction* action = s.frame().Action(e.id);
                ASSERT_NE(action, nullptr);
                const CommandState rule = EvaluateCommand(e.id, &ts, fs);
                EXPECT_EQ(action->isEnabled(), rule.enabled) << c.name << ": " << e.id;
                if (rule.checkable) {
                    EXPECT_EQ(action->isChecked(), rule.checked) << c.name << ": " << e.id;
                }
                ++compared;
            }
            EXPECT_GT(compared, 60) << c.name;
        }
    }
    QApplication::clipboard()->clear();
}

}  // namespace
