// The whole program in this process: start-up with a command line, the real documents,
// the frame's bars and panes over a real file, and the settings written at exit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <QToolBar>

#include "TestSupport.h"
#include "engine/app/CommandIds.h"
#include "engine/table/Table.h"
#include "gui/app/CMainFrame.h"
#include "gui/main/CMirelo01App.h"

using namespace mirelo;

namespace {

// Starts the program object inside the test process with three command-line arguments and follows
// them into windows, bars, panes and stored settings. The sample files are copied to a temporary
// folder that becomes the current one, so the relative argument resolves there. The program lives
// in an inner block, and the settings it leaves are read back once that block has ended.
TEST(AppStartTest, CommandLineOpensTheFilesAndTheFrameShowsThem) {
    // Settings left by an earlier run would change the recent list and the format characters
    // checked below.
    QSettings().clear();
    test::TempDir dir;
    const QString root = QString::fromStdString(dir.path().string());
    ASSERT_TRUE(QFile::copy(QStringLiteral(MIRELO_SOURCE_DIR "/resources/examples/customers.csv"),
                            root + "/customers.csv"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MIRELO_SOURCE_DIR "/resources/examples/orders.csv"),
                            root + "/orders.csv"));
    const QString before = QDir::currentPath();
    QDir::setCurrent(root);
    {
        // Message boxes (the missing file's) are answered and recorded.
        QStringList shown;
        // A modal message box holds up InitInstance until it is answered, but its event loop still
        // fires this timer, which closes it. Without the timer the test would hang.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown << box->text();
                box->done(QMessageBox::Ok);
            }
        });
        answer.start(20);
        CMirelo01App app;
        // "/customers.csv" names no file at the root: the mark is stripped.
        ASSERT_TRUE(app.InitInstance({"/customers.csv", "orders.csv", "-missing.csv"}));
        CMainFrame* frame = app.MainFrame();
        QApplication::processEvents();
        frame->UpdatePass();
        ASSERT_EQ(frame->Documents().size(), 2);  // the missing file leaves no window
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains("missing.csv"));
        QStringList buttons;
        for (QAction* a : frame->DocumentsBar()->actions()) buttons << a->text();
        EXPECT_EQ(buttons, (QStringList{"customers", "orders"}));

        // orders.csv was opened last, so customers.csv is made active before its table and panes
        // are checked.
        frame->MdiArea()->setActiveSubWindow(frame->Documents().first());
        frame->UpdatePass();
        ITableWindow* w = frame->ActiveTableWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->PathName(), root + "/customers.csv");
        EXPECT_EQ(w->TableOf()->RecordCount(), 40);
        EXPECT_EQ(w->TableOf()->ColumnCount(), 9);
        EXPECT_TRUE(frame->Action(ID_HEADER_INFO)->isEnabled());
        EXPECT_TRUE(frame->Action(ID_EDIT_SELECT_ALL)->isEnabled());
        EXPECT_TRUE(frame->Action(ID_FULL_SORT)->isEnabled());
        EXPECT_TRUE(frame->Action(ID_NEXT_DOCUMENT)->isEnabled());
        EXPECT_TRUE(frame->Action(ID_PROPERTIES)->isEnabled());
        EXPECT_EQ(frame->PaneText(ID_PANE_FORMAT), " ; :   1");
        EXPECT_TRUE(frame->PaneText(ID_PANE_POSITION).endsWith("/40"));
        EXPECT_EQ(frame->PaneText(ID_PANE_MODIFIED), " ");
        // The newest file stands first, so customers.csv, opened before it, ends up as File2 at
        // exit.
        EXPECT_EQ(frame->Recent().Entries().front(), (root + "/orders.csv").toStdString());

        // Both characters differ from the ; and : seen in the format pane, so the settings read at
        // the end must come from this call.
        frame->SetChars(FormatChars{',', '|', 0});
        frame->close();
        EXPECT_TRUE(frame->Documents().isEmpty());
    }
    // The current folder belongs to the whole process, so it is put back for whatever test runs
    // next.
    QDir::setCurrent(before);
    QSettings s;
    EXPECT_EQ(s.value("Settings/Delim").toInt(), ',');
    EXPECT_EQ(s.value("Settings/HDelim").toInt(), '|');
    EXPECT_EQ(s.value("Recent File List/File2").toString(), root + "/customers.csv");
    s.clear();
}

}  // namespace
