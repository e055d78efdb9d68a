// The program as a user starts it: files named on the command line open in windows
// of the frame with their rows, the documents bar follows the windows, File New
// makes an empty table, and a file that cannot be read leaves nothing behind.
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QToolBar>

#include "ProgramTestSupport.h"
#include "engine/app/CommandIds.h"
#include "engine/table/Table.h"
#include "gui/app/CMainFrame.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// What the table on screen holds, in display order.
LoadedTable OnScreen(ProgramSession& s) {
    Table* t = s.ActiveTable();
    return t ? Snapshot(*t) : LoadedTable{};
}

TEST(ProgramDocuments, TheBundledSamplesOpenFromTheCommandLineEachInItsWindow) {
    TempDir files;
    QStringList paths = {CopySample(files, "customers.csv"), CopySample(files, "orders.csv"),
                         CopySample(files, "products_extra.csv")};
    // A leading "-" or "/" of a parameter is not part of the path.
    ProgramSession s({paths[0], QStringLiteral("-") + paths[1], paths[2]});
    ASSERT_TRUE(s.started());
    ASSERT_EQ(s.Windows().size(), 3);
    EXPECT_EQ(s.BarTexts(), (QStringList{"customers", "orders", "products_extra"}));
    EXPECT_EQ(s.BarIds(), (QList<int>{ID_DOCBAR_FIRST, ID_DOCBAR_FIRST + 1, ID_DOCBAR_FIRST + 2}));
    EXPECT_TRUE(s.frame().DocumentsBar()->isVisible());

    const QStringList titles = {"customers.csv", "orders.csv", "products_extra.csv"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(titles[k].toStdString());
        s.frame().MdiArea()->setActiveSubWindow(s.Windows()[k]);
        s.Settle();
        EXPECT_EQ(s.ActiveTitle(), titles[k]);
        EXPECT_TRUE(s.frame().windowTitle().endsWith(titles[k]));
        LoadedTable want = LoadWithEngine(paths[k]);
        ASSERT_GT(want.result, 0);
        QTableView* view = s.ActiveView();
        ASSERT_NE(view, nullptr);
        // The rows the user sees are the rows of the file.
        ASSERT_EQ(view->model()->rowCount(), want.rows.size());
        EXPECT_EQ(s.HeaderTexts(), want.names);
        LoadedTable shown = OnScreen(s);
        EXPECT_EQ(shown.rows, want.rows);
        // Stored widths are kept (a Standard file's widths come from the screen font).
        if (k > 0) {
            EXPECT_EQ(shown.widths, want.widths);
        }
        EXPECT_EQ(view->model()->index(0, 0).data().toString(), want.rows[0][0]);
        EXPECT_EQ(view->model()->index(want.rows.size() - 1, 1).data().toString(), want.rows.back()[1]);
        // Opened files are clean.
        EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), " ");
        EXPECT_EQ(s.Pane(ID_PANE_POSITION), QStringLiteral("1/%1").arg(want.rows.size()));
    }
    // The Extra header's widths and the companion file's widths reach the header.
    s.frame().MdiArea()->setActiveSubWindow(s.Windows()[2]);
    s.Settle();
    EXPECT_EQ(s.ActiveView()->horizontalHeader()->sectionSize(1), 160);
    s.frame().MdiArea()->setActiveSubWindow(s.Windows()[1]);
    s.Settle();
    EXPECT_EQ(s.ActiveView()->horizontalHeader()->sectionSize(4), 150);
    // Each opened file went into the recent-file list.
    EXPECT_EQ(s.frame().Recent().Entries().size(), 3u);
}

TEST(ProgramDocuments, ClosingTheMiddleOfThreeRenumbersTheBar) {
    ProgramSession s;
    QString a = s.Write("alpha.csv", "N\r\n1\r\n");
    QString b = s.Write("beta.csv", "N\r\n2\r\n");
    QString c = s.Write("gamma.csv", "N\r\n3\r\n");
    for (const QString& p : {a, b, c}) ASSERT_TRUE(s.frame().OpenPath(p));
    s.Settle();
    ASSERT_EQ(s.BarTexts(), (QStringList{"alpha", "beta", "gamma"}));

    s.frame().MdiArea()->setActiveSubWindow(s.Windows()[1]);
    s.Settle();
    ASSERT_EQ(s.ActiveTitle(), "beta.csv");
    ASSERT_TRUE(s.Trigger(ID_FILE_CLOSE));
    EXPECT_TRUE(s.dialogs().seen.isEmpty());  // a clean document closes without a question
    ASSERT_EQ(s.Windows().size(), 2);
    EXPECT_EQ(s.BarTexts(), (QStringList{"alpha", "gamma"}));
    EXPECT_EQ(s.BarIds(), (QList<int>{ID_DOCBAR_FIRST, ID_DOCBAR_FIRST + 1}));

    // The second button now brings the third-created document forward, and is checked.
    s.frame().MdiArea()->setActiveSubWindow(s.Windows()[0]);
    s.Settle();
    s.frame().DocumentsBar()->actions()[1]->trigger();
    s.Settle();
    EXPECT_EQ(s.ActiveTitle(), "gamma.csv");
    EXPECT_TRUE(s.frame().DocumentsBar()->actions()[1]->isChecked());
    EXPECT_FALSE(s.frame().DocumentsBar()->actions()[0]->isChecked());
    // Next Document cycles with two windows, and is off with one.
    EXPECT_TRUE(s.Trigger(ID_NEXT_DOCUMENT));
    EXPECT_EQ(s.ActiveTitle(), "alpha.csv");
    ASSERT_TRUE(s.Trigger(ID_FILE_CLOSE));
    EXPECT_FALSE(s.Enabled(ID_NEXT_DOCUMENT));
    ASSERT_TRUE(s.Trigger(ID_FILE_CLOSE));
    EXPECT_TRUE(s.Windows().isEmpty());
    EXPECT_FALSE(s.frame().DocumentsBar()->isVisible());
    // Without a table the panes are empty again, but for the delimiters.
    EXPECT_EQ(s.Pane(ID_PANE_POSITION), "");
    EXPECT_EQ(s.Pane(ID_PANE_SELECTED), "");
    EXPECT_EQ(s.Pane(ID_PANE_FORMAT), " ; :   0");
    EXPECT_FALSE(s.Enabled(ID_FILE_SAVE));
}

TEST(ProgramDocuments, FileNewGivesNumberedTablesWithOneColumnNew) {
    ProgramSession s;
    ASSERT_TRUE(s.Trigger(ID_FILE_NEW));
    // A new table opens the header editor first; the user closes it.
    s.WaitFor([&] { return !s.dialogs().seen.isEmpty(); }, 1000);
    s.Settle();
    ASSERT_FALSE(s.dialogs().seen.isEmpty());
    EXPECT_EQ(s.dialogs().seen.front().kind, "CEditHeader") << s.dialogs().Log();
    ASSERT_EQ(s.Windows().size(), 1);
    EXPECT_EQ(s.ActiveTitle(), "Mirelo1");
    EXPECT_EQ(s.HeaderTexts(), QStringList{"New"});
    EXPECT_EQ(s.ActiveView()->model()->rowCount(), 0);
    EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), "*");  // a new document counts as modified
    EXPECT_EQ(s.Pane(ID_PANE_POSITION), "0/0");
    EXPECT_EQ(s.BarTexts(), QStringList{"Mirelo1"});
    EXPECT_FALSE(s.Enabled(ID_PROPERTIES));  // never saved: no path

    ASSERT_TRUE(s.Trigger(ID_FILE_NEW));
    s.Settle();
    EXPECT_EQ(s.ActiveTitle(), "Mirelo2");
    EXPECT_EQ(s.HeaderTexts(), QStringList{"New"});
    EXPECT_EQ(s.BarTexts(), (QStringList{"Mirelo1", "Mirelo2"}));

    // Closing a modified document asks; Cancel keeps it, No drops it.
    s.dialogs().Button(QMessageBox::Cancel);
    ASSERT_TRUE(s.Trigger(ID_FILE_CLOSE));
    ASSERT_EQ(s.Windows().size(), 2);
    ASSERT_FALSE(s.dialogs().Messages().isEmpty());
    EXPECT_EQ(s.dialogs().Messages().back(), "Save changes to Mirelo2?");
    s.dialogs().Button(QMessageBox::No);
    ASSERT_TRUE(s.Trigger(ID_FILE_CLOSE));
    EXPECT_EQ(s.Windows().size(), 1);
    EXPECT_TRUE(s.dialogs().Idle());
}

TEST(ProgramDocuments, AFileThatFailsToLoadLeavesNoWindow) {
    ProgramSession s;
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string tooWide;
    for (int i = 0; i < 251; ++i) tooWide += (i ? ";c" : "c") + std::to_string(i);
    const Case cases[] = {{"empty.csv", ""}, {"wide.csv", tooWide + "\r\n1\r\n"}};
    QString good = s.Write("good.csv", "A;B\r\n1;2\r\n");
    ASSERT_TRUE(s.frame().OpenPath(good));
    s.Settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = s.dialogs().Messages().size();
        QString path = s.Write(c.name, c.bytes);
        EXPECT_FALSE(s.frame().OpenPath(path));
        s.Settle();
        // The user was told, and the window and its button are gone again.
        EXPECT_GT(s.dialogs().Messages().size(), before);
        EXPECT_EQ(s.Windows().size(), 1);
        EXPECT_EQ(s.BarTexts(), QStringList{"good"});
        EXPECT_EQ(s.ActiveTitle(), "good.csv");
    }
    // A path that does not exist: the system's reason, no window.
    const qsizetype before = s.dialogs().Messages().size();
    EXPECT_FALSE(s.frame().OpenPath(QString::fromStdString((s.folder() / "missing.csv").string())));
    s.Settle();
    EXPECT_GT(s.dialogs().Messages().size(), before);
    EXPECT_EQ(s.Windows().size(), 1);
}

// The main toolbar in its order (0 = separator), and the Open button's drop-down with
// the recent files, which opens one again.
TEST(ProgramDocuments, TheToolbarAndItsRecentFilesDropDown) {
    ProgramSession s;
    QList<int> ids;
    for (QAction* a : s.frame().MainToolBar()->actions()) ids << (a->isSeparator() ? 0 : a->data().toInt());
    const QList<int> want = {ID_NEXT_DOCUMENT,
                             0,
                             ID_FILE_NEW,
                             ID_FILE_OPEN,
                             ID_FILE_SAVE,
                             0,
                             ID_PRINT_OPTIONS,
                             ID_FILE_PRINT_PREVIEW,
                             ID_FILE_PRINT,
                             0,
                             ID_EDIT_UNDO,
                             ID_EDIT_REDO,
                             0,
                             ID_EDIT_COPY,
                             ID_EDIT_PASTE,
                             0,
                             ID_EDIT_RECORD,
                             ID_NEW_RECORD,
                             ID_ADD_RECORD,
                             ID_DUPLICATE_RECORD,
                             ID_DELETE_RECORD,
                             0,
                             ID_SEARCH,
                             ID_SEARCH_NEXT,
                             ID_REPLACE,
                             0,
                             ID_EXTENDED_SORT,
                             ID_RESORT,
                             0,
                             ID_FILTER,
                             ID_EXTENDED_FILTER,
                             ID_CLOSE_EXTENDED_FILTER,
                             ID_REPORT,
                             0,
                             ID_EXACT_SIZE,
                             ID_JUSTIFY,
                             ID_LEFT_ALIGN,
                             0,
                             ID_APP_ABOUT};
    EXPECT_EQ(ids, want);

    const QString a = s.Write("again.csv", "A\r\n1\r\n");
    ASSERT_TRUE(s.frame().OpenPath(a));
    s.Settle();
    ASSERT_TRUE(s.Trigger(ID_FILE_CLOSE));
    ASSERT_TRUE(s.Windows().isEmpty());
    QMenu* recent = s.frame().RecentFilesMenu();
    emit recent->aboutToShow();
    ASSERT_FALSE(recent->actions().isEmpty());
    EXPECT_TRUE(recent->actions().first()->text().endsWith("again.csv"));
    recent->actions().first()->trigger();
    s.Settle();
    ASSERT_EQ(s.Windows().size(), 1);
    EXPECT_EQ(s.ActiveTitle(), "again.csv");
}

// The Window menu lists the documents and brings the chosen one forward.
TEST(ProgramDocuments, TheWindowMenuListsAndActivatesDocuments) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Write("one.csv", "A\r\n1\r\n")));
    ASSERT_TRUE(s.frame().OpenPath(s.Write("two.csv", "A\r\n2\r\n")));
    s.Settle();
    QMenu* window = nullptr;
    for (QAction* a : s.frame().menuBar()->actions())
        if (a->menu() && a->text().remove('&') == "Window") window = a->menu();
    ASSERT_NE(window, nullptr);
    emit window->aboutToShow();
    QAction* first = nullptr;
    QStringList texts;
    for (QAction* a : window->actions()) {
        texts << a->text();
        if (a->text() == "&1 one.csv") first = a;
    }
    ASSERT_NE(first, nullptr) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("&2 two.csv"));
    first->trigger();
    s.Settle();
    EXPECT_EQ(s.ActiveTitle(), "one.csv");
}

}  // namespace
