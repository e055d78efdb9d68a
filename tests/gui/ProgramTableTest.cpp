// One table in the running program: the status panes, sorting by a click on the
// header, and which menu entries the active table enables.
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>
#include <algorithm>

#include "ProgramTestSupport.h"
#include "engine/app/CommandIds.h"
#include "engine/table/Table.h"
#include "gui/app/CMainFrame.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

QStringList Sorted(QStringList v, bool descending) {
    // Generic order: letters without regard to case.
    std::stable_sort(v.begin(), v.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    if (descending) std::reverse(v.begin(), v.end());
    return v;
}

TEST(ProgramTable, StatusPanesFollowTheActiveTable) {
    ProgramSession s;
    // No document: the format pane shows the delimiters with 0, the others are empty.
    EXPECT_EQ(s.Pane(ID_PANE_FORMAT), " ; :   0");
    EXPECT_EQ(s.Pane(ID_PANE_POSITION), "");
    EXPECT_EQ(s.Pane(ID_PANE_SELECTED), "");
    EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), "");

    ASSERT_TRUE(s.frame().OpenPath(s.Sample("customers.csv")));
    ASSERT_TRUE(s.frame().OpenPath(s.Sample("products_extra.csv")));
    ASSERT_TRUE(s.frame().OpenPath(s.Sample("orders.csv")));
    s.Settle();
    // The variant of each file: Standard 1, Extra 2, with companion file 3.
    const char* formats[] = {" ; :   1", " ; :   2", " ; :   3"};
    for (int k = 0; k < 3; ++k) {
        s.frame().MdiArea()->setActiveSubWindow(s.Windows()[k]);
        s.Settle();
        EXPECT_EQ(s.Pane(ID_PANE_FORMAT), formats[k]) << k;
    }
    s.frame().MdiArea()->setActiveSubWindow(s.Windows()[0]);
    s.Settle();
    EXPECT_EQ(s.Pane(ID_PANE_FORMAT), " ; :   1");
    EXPECT_EQ(s.Pane(ID_PANE_POSITION), "1/40");
    EXPECT_EQ(s.Pane(ID_PANE_SELECTED), " Sel: 1");

    // Moving the focus and selecting with the keyboard shows in the panes.
    QTableView* v = s.ActiveView();
    v->setFocus();
    QTest::keyClick(v, Qt::Key_Down);
    QTest::keyClick(v, Qt::Key_Down);
    QTest::keyClick(v, Qt::Key_Down, Qt::ShiftModifier);
    s.Settle();
    EXPECT_EQ(s.Pane(ID_PANE_POSITION), "4/40");
    EXPECT_EQ(s.Pane(ID_PANE_SELECTED), " Sel: 2");
    ASSERT_TRUE(s.Trigger(ID_EDIT_SELECT_ALL));
    EXPECT_EQ(s.Pane(ID_PANE_SELECTED), " Sel: 40");
}

TEST(ProgramTable, AClickOnTheHeaderSortsTheRowsOnScreen) {
    ProgramSession s;
    const QString path = s.Sample("customers.csv");
    ASSERT_TRUE(s.frame().OpenPath(path));
    s.Settle();
    QTableView* v = s.ActiveView();
    ASSERT_NE(v, nullptr);
    const int lastName = 2;
    const QStringList before = s.Column(lastName);
    ASSERT_NE(before, Sorted(before, false));
    EXPECT_FALSE(s.Enabled(ID_RESORT));

    s.ClickHeader(lastName);
    EXPECT_EQ(s.Column(lastName), Sorted(before, false));
    EXPECT_EQ(s.ActiveTable()->SortColumns()[0], lastName);
    EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), "*");  // a sort changes the document
    EXPECT_TRUE(s.Enabled(ID_RESORT));
    EXPECT_TRUE(s.Enabled(ID_NO_SORT));
    // The rows moved whole: every record still has its own id beside its name.
    const Table& t = *s.ActiveTable();
    LoadedTable file = LoadWithEngine(path);
    for (int r = 0; r < t.RecordCount(); ++r) {
        QString id = v->model()->index(r, 0).data().toString();
        auto it = std::find_if(file.rows.begin(), file.rows.end(),
                               [&](const QStringList& f) { return f[0] == id; });
        ASSERT_NE(it, file.rows.end());
        EXPECT_EQ((*it)[lastName], v->model()->index(r, lastName).data().toString());
    }

    // The second click turns the direction round.
    s.ClickHeader(lastName);
    EXPECT_EQ(s.Column(lastName), Sorted(before, true));
    EXPECT_TRUE(s.ActiveTable()->SortDescending());

    // A click on another column sorts by it alone, ascending.
    const int city = 3;
    s.ClickHeader(city);
    EXPECT_EQ(s.Column(city), Sorted(s.Column(city), false));
    EXPECT_EQ(s.ActiveTable()->SortColumns()[0], city);
    EXPECT_EQ(s.ActiveTable()->SortColumns()[1], -1);
    EXPECT_FALSE(s.ActiveTable()->SortDescending());
}

// The rules of the frame as the menus show them, on a table with rows, an empty
// table and with no table at all.
TEST(ProgramTable, MenuEntriesFollowTheActiveTable) {
    ProgramSession s;
    struct Rule {
        int id;
        bool noTable, emptyTable, rows;
    };
    const Rule rules[] = {
        {ID_FILE_NEW, true, true, true},
        {ID_FILE_OPEN, true, true, true},
        {ID_FILE_SAVE, false, true, true},
        {ID_FILE_SAVE_AS, false, true, true},
        {ID_REOPEN, false, true, true},
        {ID_EDIT_SELECT_ALL, false, false, true},
        {ID_FULL_SORT, false, false, true},
        {ID_RESORT, false, false, false},
        {ID_NEW_FROM_SELECTION, false, false, true},
        {ID_PROPERTIES, false, false, true},
        {ID_HEADER_INFO, false, true, true},
        {ID_PREFERENCES, true, true, true},
        {ID_DELIMITERS, true, true, true},
        {ID_EDIT_RECORD, false, false, true},
        {ID_NEW_RECORD, false, true, true},
        {ID_ADD_RECORD, false, true, true},
        {ID_DELETE_RECORD, false, false, true},
        {ID_DUPLICATE_RECORD, false, false, true},
        {ID_MOVE_RECORD_UP, false, false, false},  // the focus is on row 0
        {ID_MOVE_RECORD_DOWN, false, false, true},
        {ID_EDIT_COPY, false, false, true},
        {ID_SELECT_DUPLICATES, false, false, true},
        {ID_SEARCH, false, false, true},
        {ID_REPLACE, false, false, true},
        {ID_EXTENDED_SORT, false, false, true},
        {ID_EXPORT, false, true, true},
        {ID_IMPORT, false, true, true},
        {ID_PRINT_OPTIONS, false, true, true},
        {ID_FILTER, false, true, true},
        {ID_CLOSE_EXTENDED_FILTER, false, false, false},
    };
    auto check = [&](const char* what, bool Rule::*column) {
        SCOPED_TRACE(what);
        for (const Rule& r : rules) EXPECT_EQ(s.Enabled(r.id), r.*column) << r.id;
    };
    check("no table", &Rule::noTable);
    ASSERT_TRUE(s.Trigger(ID_FILE_NEW));
    s.Settle();
    check("empty new table", &Rule::emptyTable);
    ASSERT_TRUE(s.frame().OpenPath(s.Write("two.csv", "A;B\r\nx;1\r\ny;2\r\n")));
    s.Settle();
    check("table with rows", &Rule::rows);
    // Going back to the empty table switches them back.
    s.frame().MdiArea()->setActiveSubWindow(s.Windows()[0]);
    s.Settle();
    check("empty new table again", &Rule::emptyTable);
    // A disabled entry does nothing when triggered.
    EXPECT_FALSE(s.Trigger(ID_EDIT_SELECT_ALL));
    s.dialogs().Button(QMessageBox::No);
    s.dialogs().Button(QMessageBox::No);
    ASSERT_TRUE(s.Trigger(ID_CLOSE_ALL));
    EXPECT_TRUE(s.Windows().isEmpty());
    check("all closed", &Rule::noTable);
}

// A sort made while the filter hides records holds for all of them once it is off.
TEST(ProgramTable, RecordsBackFromTheFilterTakeTheSortMadeMeanwhile) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Sample("customers.csv")));
    s.Settle();
    ASSERT_TRUE(s.Trigger(ID_FILTER));
    ASSERT_TRUE(s.TypeFilter(4, QStringLiteral("Po")));  // Poland and Portugal
    ASSERT_EQ(s.ActiveView()->model()->rowCount(), 8);
    const int lastName = 2;
    s.ClickHeader(lastName);
    s.ClickHeader(lastName);  // descending
    EXPECT_EQ(s.Column(lastName), Sorted(s.Column(lastName), true));
    ASSERT_TRUE(s.Trigger(ID_FILTER));
    ASSERT_EQ(s.ActiveView()->model()->rowCount(), 40);
    EXPECT_EQ(s.Column(lastName), Sorted(s.Column(lastName), true));
}

}  // namespace
