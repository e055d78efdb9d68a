// Saving through the menus of the running program: Save As in each of the three
// variants through the file dialog, and a plain Save after a sort; every saved file
// reads back as the table that was on screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include "ProgramTestSupport.h"
#include "engine/app/CommandIds.h"
#include "engine/table/Table.h"
#include "gui/app/CMainFrame.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

void ExpectSameTable(const LoadedTable& got, const LoadedTable& want, bool layoutKept) {
    EXPECT_EQ(got.names, want.names);
    EXPECT_EQ(got.rows, want.rows);
    if (layoutKept) {
        EXPECT_EQ(got.widths, want.widths);
        EXPECT_EQ(got.sortKeyNames, want.sortKeyNames);
        EXPECT_EQ(got.sortKinds, want.sortKinds);
        EXPECT_EQ(got.descending, want.descending);
    }
}

TEST(ProgramSave, SaveAsInEachVariantWritesAFileThatReopensTheSame) {
    ProgramSession s;
    ASSERT_TRUE(s.frame().OpenPath(s.Sample("products_extra.csv")));
    s.Settle();
    // Columns dragged on screen are saved in their new order.
    s.ActiveView()->horizontalHeader()->moveSection(4, 0);
    s.Settle();
    const LoadedTable shown = Snapshot(*s.ActiveTable());
    ASSERT_EQ(shown.names.front(), "Stock");
    ASSERT_NE(shown.sortColumns[0], -1);  // the sample is sorted

    struct Variant {
        const char* file;
        int filterEntry;  // 0-based entry of the dialog's list
        const char* pane;
        bool layoutKept;
    };
    const Variant variants[] = {
        {"as_extra.csv", 1, " ; :   2", true},
        {"as_companion.csv", 2, " ; :   3", true},
        {"as_standard.csv", 0, " ; :   1", false},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.file);
        const int variantBefore = s.ActiveTable()->SaveFormat();
        const QString target = QString::fromStdString((s.folder() / v.file).string());
        s.dialogs().File(target, v.filterEntry);
        ASSERT_TRUE(s.Trigger(ID_FILE_SAVE_AS));
        s.WaitFor([&] { return s.dialogs().Idle() && QFileInfo::exists(target); });
        ASSERT_TRUE(QFileInfo::exists(target)) << s.dialogs().Messages().join(" | ").toStdString();
        // The document now is the new file, clean, in the new variant.
        EXPECT_EQ(s.ActiveTitle(), v.file);
        // The dialog opened on the document's variant.
        EXPECT_TRUE(s.dialogs().seen.back().filter.startsWith(QStringLiteral("[%1]").arg(variantBefore + 1)))
            << s.dialogs().seen.back().filter.toStdString();
        EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), " ");
        EXPECT_EQ(s.Pane(ID_PANE_FORMAT), v.pane);
        EXPECT_EQ(s.BarTexts(), QStringList{QFileInfo(target).completeBaseName()});
        EXPECT_EQ(QFileInfo::exists(QString(target).replace(".csv", ".CSV1")), v.filterEntry == 2);
        ExpectSameTable(LoadWithEngine(target), shown, v.layoutKept);
    }
    EXPECT_TRUE(s.dialogs().Messages().isEmpty()) << s.dialogs().Messages().join(" | ").toStdString();

    // Re-Open reads the last file back into the window.
    ASSERT_TRUE(s.Trigger(ID_REOPEN));
    ASSERT_EQ(s.Windows().size(), 1);
    EXPECT_EQ(s.ActiveTitle(), "as_standard.csv");
    ExpectSameTable(Snapshot(*s.ActiveTable()), shown, false);
}

TEST(ProgramSave, SaveAfterASortKeepsTheOrderAndTheKeysInTheCompanionFile) {
    ProgramSession s;
    const QString path = s.Sample("orders.csv");
    ASSERT_TRUE(s.frame().OpenPath(path));
    s.Settle();
    const int product = 4;
    s.ClickHeader(product);
    ASSERT_EQ(s.ActiveTable()->SortColumns()[0], product);
    const LoadedTable shown = Snapshot(*s.ActiveTable());
    ASSERT_EQ(s.Pane(ID_PANE_MODIFIED), "*");

    ASSERT_TRUE(s.Trigger(ID_FILE_SAVE));
    EXPECT_TRUE(s.dialogs().seen.isEmpty());  // a file with a companion saves in place
    EXPECT_EQ(s.Pane(ID_PANE_MODIFIED), " ");
    ExpectSameTable(LoadWithEngine(path), shown, true);
    // The data file itself stays plain: the keys live beside it.
    LoadedTable plain = LoadWithEngine(path);
    EXPECT_EQ(plain.names.front(), "Order");
}

TEST(ProgramSave, SaveRemovesWhatAKilledSaveLeftAndSaysSoInTheStatusBar) {
    ProgramSession s;
    const QString path = s.Write("a.csv", "K:60;V:60\r\nb;2\r\na;1\r\n");  // Extra: saves in place
    s.Write(".a.csv.123456.tmp", std::string(3000, 'x'));
    ASSERT_TRUE(s.frame().OpenPath(path));
    s.Settle();
    s.ClickHeader(0);
    ASSERT_TRUE(s.Trigger(ID_FILE_SAVE));
    EXPECT_FALSE(std::filesystem::exists(s.folder() / ".a.csv.123456.tmp"));
    EXPECT_EQ(
        s.frame().statusBar()->currentMessage().toStdString(),
        "Removed 1 temporary file(s) left by an interrupted save of " + path.toStdString() + " (2.93 KB)");
    EXPECT_EQ(LoadWithEngine(path).rows, (QList<QStringList>{{"a", "1"}, {"b", "2"}}));
}

TEST(ProgramSave, CloseAllAsksForEachModifiedDocumentAndSavesOnYes) {
    ProgramSession s;
    const QString a = s.Write("a.csv", "K;V\r\nb;2\r\na;1\r\n");
    const QString b = s.Write("b.csv", "K;V\r\nd;4\r\nc;3\r\n");
    for (const QString& p : {a, b}) {
        ASSERT_TRUE(s.frame().OpenPath(p));
        s.Settle();
        s.ClickHeader(0);
    }
    // Yes for a.csv, No for b.csv.
    s.dialogs().Button(QMessageBox::Yes);
    s.dialogs().Button(QMessageBox::No);
    ASSERT_TRUE(s.Trigger(ID_CLOSE_ALL));
    s.WaitFor([&] { return s.Windows().isEmpty(); });
    EXPECT_TRUE(s.Windows().isEmpty());
    ASSERT_EQ(s.dialogs().Messages().size(), 2);
    EXPECT_TRUE(s.dialogs().Messages()[0].contains("a.csv"));
    EXPECT_TRUE(s.dialogs().Messages()[1].contains("b.csv"));
    EXPECT_EQ(ReadBytes(s.folder() / "b.csv"), "K;V\r\nd;4\r\nc;3\r\n");
    // a.csv was Standard: saved in place, sorted, without keys.
    EXPECT_EQ(LoadWithEngine(a).rows, (QList<QStringList>{{"a", "1"}, {"b", "2"}}));
}

// A new table at exit: Yes asks for a file; cancelling that dialog keeps the program
// running with the table, choosing a file saves it and the program ends.
TEST(ProgramSave, ExitWithANewTableAsksForItsFile) {
    ProgramSession s;
    ASSERT_TRUE(s.Trigger(ID_FILE_NEW));
    s.WaitFor([&] { return !s.dialogs().seen.isEmpty() && !QApplication::activeModalWidget(); }, 500);
    ASSERT_TRUE(s.Trigger(ID_ADD_RECORD));
    const qsizetype before = s.dialogs().seen.size();

    s.dialogs().Button(QMessageBox::Yes);  // the file dialog after it is cancelled
    ASSERT_TRUE(s.Trigger(ID_APP_EXIT));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); });
    EXPECT_TRUE(s.frame().isVisible()) << s.dialogs().Log();
    ASSERT_EQ(s.Windows().size(), 1);
    ASSERT_GE(s.dialogs().seen.size(), before + 2);
    EXPECT_EQ(s.dialogs().seen.back().kind, "file");

    const QString target = QString::fromStdString((s.folder() / "kept.csv").string());
    s.dialogs().Button(QMessageBox::Yes);
    s.dialogs().File(target);
    ASSERT_TRUE(s.Trigger(ID_APP_EXIT));
    s.WaitFor([&] { return s.dialogs().Idle() && !s.frame().isVisible(); });
    EXPECT_FALSE(s.frame().isVisible()) << s.dialogs().Log();
    EXPECT_EQ(ReadBytes(s.folder() / "kept.csv"), "New\r\n\r\n");
}

}  // namespace

namespace {

// A comma file opens with its own characters, says so in the status bar and
// shows them in the format pane; an unedited save gives back its bytes; the
// Delimiters dialog's characters become the active table's, so the next save
// converts it.
TEST(ProgramSave, ACommaFileOpensAsItsOwnTableAndSavesUnchanged) {
    ProgramSession s;
    const std::string bytes = "id,name\n1,\"Smith, John\"\n2,Ann\n";
    const QString path = s.Write("comma.csv", bytes);
    ASSERT_TRUE(s.frame().OpenPath(path));
    s.Settle();
    ASSERT_EQ(s.ActiveTable()->ColumnCount(), 2);
    EXPECT_EQ(std::string(s.ActiveTable()->RecordAt(0).Field(1)), "Smith, John");
    EXPECT_NE(
        s.frame().statusBar()->currentMessage().toStdString().find("Read with delimiter , and quote \""),
        std::string::npos)
        << s.frame().statusBar()->currentMessage().toStdString();
    EXPECT_EQ(s.Pane(ID_PANE_FORMAT).left(6).toStdString(), " , : \"");
    s.ActiveTable()->MarkModified();
    ASSERT_TRUE(s.Trigger(ID_FILE_SAVE));
    EXPECT_EQ(ReadBytes(s.folder() / "comma.csv"), bytes);
    s.frame().SetChars(FormatChars{';', ':', 0});
    s.ActiveTable()->MarkModified();
    ASSERT_TRUE(s.Trigger(ID_FILE_SAVE));
    EXPECT_EQ(ReadBytes(s.folder() / "comma.csv"), "id;name\n1;Smith, John\n2;Ann\n");
}

}  // namespace
