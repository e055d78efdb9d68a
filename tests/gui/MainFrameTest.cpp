// The frame with real widgets: documents bar, update pass, status panes, menus,
// settings and the Preferences dialog.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "FakeTableWindow.h"
#include "TestSupport.h"
#include "engine/app/CommandIds.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/CPreferDlg.h"
#include "gui/base/QtSettingsStore.h"
#include "gui/main/ProgramCommands.h"

using namespace mirelo;

namespace {

// Runs the real main frame over fake document windows. Open goes through the frame to the open
// hook, which puts a FakeTableWindow into the MDI area and notes it in windows. A test then
// changes that window's table and calls UpdatePass, which brings the documents bar, the enabled
// and checked commands and the status panes into line with the active window. Settings go through
// QSettings and are cleared around each test, so every test starts from the defaults.
class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before Make, because the frame takes its settings over while it is being set up.
        QSettings().clear();
        Make();
    }
    void TearDown() override {
        // The frame goes before the settings are cleared, so that nothing of this test is left for
        // the next one.
        frame.reset();
        QSettings().clear();
    }
    // Can be called again within a test to start the program anew with the settings stored by
    // then.
    void Make() {
        // The frame was given a plain pointer to the store, so it has to go before the store is
        // replaced.
        frame.reset();
        store = std::make_unique<QtSettingsStore>();
        frame = std::make_unique<CMainFrame>(store.get(), ProgramCommands());
        DocumentHooks hooks;
        // Stands for loading a file. True means that the file was opened; after false the frame
        // takes the path off its recent list.
        hooks.open = [this](const QString& path) {
            auto* w = new FakeTableWindow(path);
            frame->MdiArea()->addSubWindow(w);
            w->show();
            windows.push_back(w);
            frame->AddRecentFile(path);
            return true;
        };
        hooks.newDocument = [this] { hooks_newCalls++; };
        frame->SetDocumentHooks(hooks);
        frame->resize(1000, 700);
        frame->show();
        QApplication::processEvents();
    }
    // Meant for a path that is not open yet. For an open one the frame activates its window
    // without calling the hook, and windows.back() would then be some other document.
    FakeTableWindow* Open(const QString& path) {
        EXPECT_TRUE(frame->OpenPath(path));
        frame->UpdatePass();
        return windows.back();
    }
    // False also for a command that has no action, so an expected false does not prove that the
    // action exists.
    bool On(int id) { return frame->Action(id) && frame->Action(id)->isEnabled(); }
    bool Checked(int id) { return frame->Action(id) && frame->Action(id)->isChecked(); }
    QStringList BarTexts() {
        QStringList t;
        for (QAction* a : frame->DocumentsBar()->actions()) t << a->text();
        return t;
    }

    std::unique_ptr<QtSettingsStore> store;
    // Declared after the store and so destroyed before it.
    std::unique_ptr<CMainFrame> frame;
    // In the order of opening, and owned by the MDI area. Closing a window does not take its entry
    // out, so the indexes stay as they were.
    std::vector<FakeTableWindow*> windows;
    int hooks_newCalls = 0;
};

TEST_F(MainFrameTest, DocumentsBarRenumbersAfterClosingTheMiddleOfThree) {
    EXPECT_FALSE(frame->DocumentsBar()->isVisible());
    Open("/data/first.csv");
    Open("/data/second.csv");
    FakeTableWindow* third = Open("/data/third.tab.csv");
    EXPECT_TRUE(frame->DocumentsBar()->isVisible());
    // Just the last extension is cut off: third.tab.csv shows as third.tab.
    EXPECT_EQ(BarTexts(), (QStringList{"first", "second", "third.tab"}));
    EXPECT_TRUE(Checked(ID_DOCBAR_FIRST + 2));

    windows[1]->close();
    // The close has to be worked off before the update pass counts the windows.
    QApplication::processEvents();
    frame->UpdatePass();
    EXPECT_EQ(BarTexts(), (QStringList{"first", "third.tab"}));
    QList<QAction*> acts = frame->DocumentsBar()->actions();
    ASSERT_EQ(acts.size(), 2);
    EXPECT_EQ(acts[0]->data().toInt(), ID_DOCBAR_FIRST);
    // The command number is the first one plus the position on the bar. The third document moves
    // from +2 to +1, and the action for +2 is gone.
    EXPECT_EQ(acts[1]->data().toInt(), ID_DOCBAR_FIRST + 1);
    EXPECT_EQ(frame->Action(ID_DOCBAR_FIRST + 2), nullptr);

    // Makes the first window active so that pressing the second button has something to change.
    frame->MdiArea()->setActiveSubWindow(windows[0]);
    acts[1]->trigger();
    EXPECT_EQ(frame->MdiArea()->activeSubWindow(), third);
    frame->UpdatePass();
    EXPECT_TRUE(Checked(ID_DOCBAR_FIRST + 1));
    EXPECT_FALSE(Checked(ID_DOCBAR_FIRST));

    // The bar hides with the last document, and follows the setting.
    Settings s = frame->CurrentSettings();
    s.docButBar = false;
    // No update pass follows: applying the preferences shows or hides the bar by itself.
    frame->ApplyPreferences(s);
    EXPECT_FALSE(frame->DocumentsBar()->isVisible());
    s.docButBar = true;
    frame->ApplyPreferences(s);
    EXPECT_TRUE(frame->DocumentsBar()->isVisible());
    frame->MdiArea()->closeAllSubWindows();
    QApplication::processEvents();
    frame->UpdatePass();
    EXPECT_FALSE(frame->DocumentsBar()->isVisible());
    EXPECT_TRUE(frame->DocumentsBar()->actions().isEmpty());
}

TEST_F(MainFrameTest, UpdatePassEnablesAndChecksFromTheActiveTable) {
    EXPECT_TRUE(On(ID_FILE_NEW));
    EXPECT_TRUE(On(ID_FILE_OPEN));
    EXPECT_TRUE(On(ID_PREFERENCES));
    // Without a document Save and Search are off, and Next Document needs a second one to go to.
    EXPECT_FALSE(On(ID_FILE_SAVE));
    EXPECT_FALSE(On(ID_SEARCH));
    EXPECT_FALSE(On(ID_NEXT_DOCUMENT));

    FakeTableWindow* w = Open("/data/t.csv");
    EXPECT_TRUE(On(ID_FILE_SAVE));
    EXPECT_TRUE(On(ID_HEADER_INFO));
    EXPECT_FALSE(On(ID_SEARCH));  // no rows
    w->AddRows(3);
    // Row 2 is the last of three, so Move Record Down is off below although a record is focused.
    w->table.SetFocus(2);
    w->table.SetSelected(0, true);
    w->table.SetSelected(1, true);
    frame->UpdatePass();
    EXPECT_TRUE(On(ID_SEARCH));
    EXPECT_TRUE(On(ID_EDIT_RECORD));
    EXPECT_TRUE(On(ID_UNIFORM_FIELDS));
    EXPECT_FALSE(On(ID_MOVE_RECORD_DOWN));
    EXPECT_TRUE(On(ID_PROPERTIES));
    // A command the window does not carry stays off even where the rule allows it.
    w->refused.insert(ID_REPLACE);
    frame->UpdatePass();
    EXPECT_FALSE(On(ID_REPLACE));
    // Header click: column commands on, cell commands off; filter mode 1 checks Filter.
    w->table.SetLastClick(-2, 1);
    w->table.SetFilterMode(1);
    frame->UpdatePass();
    EXPECT_TRUE(On(ID_RENAME_COLUMN));
    EXPECT_FALSE(On(ID_EDIT_FIELD_ON_SITE));
    EXPECT_TRUE(Checked(ID_SORT_NONE));
    EXPECT_TRUE(Checked(ID_FILTER));
    // The two kinds of filter exclude each other: while the header bar is on, Extended Filter
    // cannot be chosen.
    EXPECT_FALSE(On(ID_EXTENDED_FILTER));
    // Table commands go to the active window.
    frame->Action(ID_RENAME_COLUMN)->trigger();
    ASSERT_FALSE(w->handled.empty());
    EXPECT_EQ(w->handled.back(), ID_RENAME_COLUMN);
    // With two documents Next Document switches between them.
    Open("/data/u.csv");
    EXPECT_TRUE(On(ID_NEXT_DOCUMENT));
    frame->Action(ID_NEXT_DOCUMENT)->trigger();
    // u.csv was active as the last one opened, so the next of the two is t.csv again.
    EXPECT_EQ(frame->MdiArea()->activeSubWindow(), w);
}

TEST_F(MainFrameTest, StatusPanes) {
    // The format characters come first, then a number: 0 without a document, otherwise the save
    // format plus 1. That gives 1 for a new table and 2 after SetSaveFormat(1).
    EXPECT_EQ(frame->PaneText(ID_PANE_FORMAT), " ; :   0");
    EXPECT_EQ(frame->PaneText(ID_PANE_POSITION), "");
    FakeTableWindow* w = Open("/data/t.csv");
    EXPECT_EQ(frame->PaneText(ID_PANE_FORMAT), " ; :   1");
    EXPECT_EQ(frame->PaneText(ID_PANE_MODIFIED), " ");
    // Filter bar on, 10 of 25 shown, row 3 focused.
    w->AddRows(10);
    w->AddRows(15);
    // Always index 10: once a row is hidden the next one moves up to its place. Fifteen rounds
    // leave rows 0 to 9 visible.
    for (int i = 0; i < 15; ++i) mirelo::test::HideRow(w->table, 10);
    w->table.SetFilterMode(1);
    w->table.SetFocus(2);
    w->table.SetSelected(2, true);
    w->modified = true;
    w->table.SetSaveFormat(1);
    frame->SetChars(FormatChars{',', '|', '"'});
    frame->UpdatePass();
    // The focused row counted from 1, the visible rows, then the total with the hidden ones: row 2
    // gives 3, and 10 + 15 gives 25.
    EXPECT_EQ(frame->PaneText(ID_PANE_POSITION), "3/10 - 25");
    EXPECT_EQ(frame->PaneText(ID_PANE_SELECTED), " Sel: 1");
    EXPECT_EQ(frame->PaneText(ID_PANE_MODIFIED), "*");
    EXPECT_EQ(frame->PaneText(ID_PANE_FORMAT), " , | \" 2");
}

TEST_F(MainFrameTest, MenusCarryToolbarPicturesAndTheRecentList) {
    // Every toolbar button's command shows the same picture in its menu item.
    int withIcon = 0;
    for (QAction* a : frame->MainToolBar()->actions()) {
        if (a->isSeparator()) continue;
        EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
        EXPECT_FALSE(a->icon().pixmap(18, 16).isNull()) << a->text().toStdString();
        ++withIcon;
    }
    EXPECT_EQ(withIcon, 29);
    // A command without a toolbar button has no picture in its menu item either.
    EXPECT_TRUE(frame->Action(ID_HEADER_INFO)->icon().isNull());
    QStringList menus;
    for (QAction* m : frame->menuBar()->actions()) menus << m->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "Sea&rch", "&Table", "&Options", "&Window", "&Help"}));
    // A menu's letter would take Alt+letter from the command bound to it.
    for (QAction* m : frame->menuBar()->actions()) {
        // "&File" gives Alt+F, for example, and no action anywhere in the frame may have that as
        // its shortcut.
        const QKeySequence mnemonic = QKeySequence::mnemonic(m->text());
        for (QAction* a : frame->findChildren<QAction*>())
            for (const QKeySequence& k : a->shortcuts())
                EXPECT_NE(k, mnemonic) << m->text().toStdString() << " / " << a->text().toStdString();
    }
    EXPECT_EQ(frame->Action(ID_FILE_OPEN)->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    // Qt shows what follows the tab in the shortcut column of the menu.
    EXPECT_EQ(frame->Action(ID_EDIT_RECORD)->text(), "Edit Record\tEnter");

    auto* open =
        qobject_cast<QToolButton*>(frame->MainToolBar()->widgetForAction(frame->Action(ID_FILE_OPEN)));
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(open->menu(), frame->RecentFilesMenu());
    for (int i = 0; i < 6; ++i) frame->AddRecentFile(QStringLiteral("/data/f%1.csv").arg(i));
    // Sent by hand because the entries are brought up to date when the menu is about to open.
    emit frame->RecentFilesMenu()->aboutToShow();
    QList<QAction*> entries = frame->RecentFilesMenu()->actions();
    ASSERT_EQ(entries.size(), 4);  // MaxMRU 4
    // The newest comes first: of f0 to f5 the last four stay, beginning with f5.
    EXPECT_EQ(entries[0]->text(), "&1 /data/f5.csv");
    // The list is kept at once in its own group.
    EXPECT_EQ(QSettings().value("Recent File List/File1").toString(), "/data/f5.csv");
}

// A recent file that no longer opens leaves the list, as the framework's list does:
// it would fail the same way each time it was picked.
TEST_F(MainFrameTest, ARecentFileThatFailsToOpenLeavesTheList) {
    DocumentHooks hooks;
    // Opens no window and adds nothing to the list itself, so whatever happens to the list is the
    // frame's own doing.
    hooks.open = [](const QString& path) { return !path.endsWith(QStringLiteral("gone.csv")); };
    frame->SetDocumentHooks(hooks);
    frame->AddRecentFile(QStringLiteral("/data/gone.csv"));
    frame->AddRecentFile(QStringLiteral("/data/kept.csv"));
    // Two rounds, one for each menu that shows the list. The null entry stands for the File menu,
    // which is looked up inside the loop.
    for (QMenu* menu : {frame->RecentFilesMenu(), static_cast<QMenu*>(nullptr)}) {
        SCOPED_TRACE(menu ? "the Open button's list" : "the File menu");
        if (!menu) {
            // The first round took the path off the list, so it has to be added again.
            frame->AddRecentFile(QStringLiteral("/data/gone.csv"));
            for (QAction* m : frame->menuBar()->actions())
                if (m->text() == QStringLiteral("&File")) menu = m->menu();
            ASSERT_NE(menu, nullptr);
        }
        emit menu->aboutToShow();
        QAction* gone = nullptr;
        QAction* kept = nullptr;
        for (QAction* a : menu->actions()) {
            // Compared by the end of the text, since an entry starts with its number, as in "&1
            // /data/f5.csv".
            if (a->text().endsWith(QStringLiteral("/data/gone.csv"))) gone = a;
            if (a->text().endsWith(QStringLiteral("/data/kept.csv"))) kept = a;
        }
        ASSERT_NE(gone, nullptr);
        ASSERT_NE(kept, nullptr);
        kept->trigger();
        gone->trigger();
        const std::vector<std::string> want{"/data/kept.csv"};
        EXPECT_EQ(frame->Recent().Entries(), want);
        EXPECT_EQ(QSettings().value("Recent File List/File1").toString(), "/data/kept.csv");
        // With one entry left the second key must be gone too, or the old path would be back at
        // the next start.
        EXPECT_FALSE(QSettings().contains("Recent File List/File2"));
    }
}

TEST_F(MainFrameTest, SettingsAreClampedOnReadAndWrittenAtClose) {
    {
        QSettings s;
        s.setValue("Settings/DefaultFont", 0);
        s.setValue("Settings/Font1Name", "DejaVu Sans");
        // Above the upper limit, so it is read as 36.
        s.setValue("Settings/Font1Height", 40);
        // Out of range as well, but here the value falls back to 0 and not to the nearest limit.
        s.setValue("Settings/SubEdit", 9);
        // 44 is the character code of the comma.
        s.setValue("Settings/Delim", 44);
        s.setValue("Settings/SavePos", 1);
        s.setValue("Settings/X", 20);
        s.setValue("Settings/Y", 30);
        s.setValue("Settings/CX", 640);
        s.setValue("Settings/CY", 480);
    }
    // A new frame is needed, as the first one was set up before these values were stored.
    Make();
    EXPECT_EQ(frame->TableFont().pointSize(), 36);
    EXPECT_EQ(frame->SubEdit(), 0);
    EXPECT_EQ(frame->Chars().delimiter, ',');
    frame->close();
    QSettings s;
    // The corrected value is written back, not the 40 that was read.
    EXPECT_EQ(s.value("Settings/Font1Height").toInt(), 36);
    EXPECT_EQ(s.value("Settings/Delim").toInt(), 44);
    // Compared with the frame's real width and not with the stored 640, because Make resizes the
    // frame after creating it.
    EXPECT_EQ(s.value("Settings/CX").toInt(), frame->width());
}

TEST_F(MainFrameTest, PreferencesAreWrittenAtOnce) {
    // Queued first, since triggering Preferences does not return until the dialog is closed.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<CPreferDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->findChild<QCheckBox*>("check1056")->setChecked(true);
        dlg->findChild<QCheckBox*>("check1055")->setChecked(false);
        dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    frame->Action(ID_PREFERENCES)->trigger();
    QSettings s;
    // The two boxes changed above are stored as 1 and 0 as soon as OK is pressed, with the frame
    // still open.
    EXPECT_EQ(s.value("Settings/Singleton").toInt(), 1);
    EXPECT_EQ(s.value("Settings/DocButBar").toInt(), 0);
    // Not touched in the dialog and cleared before the test, so OK also writes values that were
    // left at their default.
    EXPECT_EQ(s.value("Settings/ScriptHost").toString(), "wscript");
    EXPECT_FALSE(frame->CurrentSettings().docButBar);
}

TEST_F(MainFrameTest, FontChangesRefreshEveryTable) {
    FakeTableWindow* a = Open("/data/a.csv");
    FakeTableWindow* b = Open("/data/b.csv");
    a->AddRows(3);
    a->table.SetSelected(2, true);
    frame->SetTableFont(QFont("DejaVu Serif", 14), false);
    frame->RefreshAllTables();
    // Setting the font and refreshing make one refresh for each window, including the one that is
    // not active.
    EXPECT_EQ(a->refreshed, 1);
    EXPECT_EQ(b->refreshed, 1);
    EXPECT_EQ(a->table.SelectedCount(), 1);
    // The refresh does not keep the selection: row 2 was selected before, and now it is row 0
    // alone.
    EXPECT_TRUE(a->table.IsSelected(0));
    EXPECT_EQ(frame->TableFont().pointSize(), 14);
    // Default...: asks first, then Arial 9 and the DefaultFont flag.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "Restore default fonts?");
        box->button(QMessageBox::Yes)->click();
    });
    frame->Action(ID_DEFAULT_FONT)->trigger();
    EXPECT_EQ(frame->TableFont().family(), "Arial");
    EXPECT_EQ(frame->TableFont().pointSize(), 9);
    EXPECT_TRUE(frame->CurrentSettings().defaultFont);
    // The command refreshes the tables itself, without a call to RefreshAllTables here.
    EXPECT_EQ(a->refreshed, 2);
}

}  // namespace

namespace {

// A toolbar press while a field editor is open takes the focus away first, so the
// editor closes before the button acts.
TEST_F(MainFrameTest, ToolbarPressClosesAFieldEditorFirst) {
    FakeTableWindow* w = Open("/data/t.csv");
    auto* editor = new QLineEdit(w->widget());
    editor->show();
    // The editor can have the focus only while its window is the active one.
    QApplication::setActiveWindow(frame.get());
    editor->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(editor->hasFocus());
    QWidget* button = frame->MainToolBar()->widgetForAction(frame->Action(ID_APP_ABOUT));
    // The window reports no open editor, so the press must leave the focus where it is.
    w->editorOpen = false;
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_TRUE(editor->hasFocus());
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-5, -5));  // released outside: no About box
    w->editorOpen = true;
    QTest::mousePress(button, Qt::LeftButton);
    // Checked before the button is released, since the editor has to close before the command can
    // run.
    EXPECT_FALSE(editor->hasFocus());
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-5, -5));
}

}  // namespace

namespace {

TEST_F(MainFrameTest, DroppedFilesOpenOneByOneAndAnOpenFileIsActivated) {
    FakeTableWindow* first = Open("/data/a.csv");
    Open("/data/b.csv");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/data/c.csv"), QUrl::fromLocalFile("/data/a.csv"),
                  QUrl("https://example.org/x.csv")});
    // A drop is preceded by a drag enter, and the frame has to accept that one for the drop to
    // follow.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame.get(), &drop);
    frame->UpdatePass();
    ASSERT_EQ(windows.size(), 3u);  // a.csv was open already, the web address is no file
    EXPECT_EQ(windows[2]->path, "/data/c.csv");
    // The files are handled in the order given: c.csv opens first, then a.csv is brought to the
    // front and stays there.
    EXPECT_EQ(frame->MdiArea()->activeSubWindow(), first);
}

}  // namespace

namespace {

TEST_F(MainFrameTest, PasteFollowsTheClipboard) {
    Open("/data/t.csv");
    QApplication::clipboard()->setText("a;b;c");
    // Lets the notice of the clipboard change arrive before the update pass reads its state.
    QApplication::processEvents();
    frame->UpdatePass();
    EXPECT_TRUE(On(ID_EDIT_PASTE));
    QApplication::clipboard()->clear();
    QApplication::processEvents();
    frame->UpdatePass();
    EXPECT_FALSE(On(ID_EDIT_PASTE));
}

TEST_F(MainFrameTest, ReadyComesBackWhenAPromptOrMessageGoes) {
    QStatusBar* bar = frame->statusBar();
    EXPECT_EQ(bar->currentMessage(), "Ready");
    // What a menu entry sends while the pointer is on it, and when it leaves.
    QStatusTipEvent on(QStringLiteral("Sort by every column"));
    QApplication::sendEvent(frame.get(), &on);
    EXPECT_EQ(bar->currentMessage(), "Sort by every column");
    // An empty tip would normally leave the status bar blank; the frame has to put "Ready" there
    // instead.
    QStatusTipEvent off{QString()};
    QApplication::sendEvent(frame.get(), &off);
    EXPECT_EQ(bar->currentMessage(), "Ready");
    bar->showMessage(QStringLiteral("3 replacement(s)"));
    EXPECT_EQ(bar->currentMessage(), "3 replacement(s)");
    bar->clearMessage();
    EXPECT_EQ(bar->currentMessage(), "Ready");
}

TEST_F(MainFrameTest, MaximizedDocumentIsNamedOnceInTheTitle) {
    FakeTableWindow* w = Open("/data/t.csv");
    EXPECT_EQ(frame->windowTitle(), "Mirelo - t.csv");
    // Qt adds the title of a maximized MDI child to that of the main window. The frame already
    // names the document, so the name could appear twice.
    w->showMaximized();
    QApplication::processEvents();
    frame->UpdatePass();
    EXPECT_EQ(frame->windowTitle().count(QStringLiteral("t.csv")), 1) << frame->windowTitle().toStdString();
    EXPECT_TRUE(frame->windowTitle().startsWith(QStringLiteral("Mirelo - ")))
        << frame->windowTitle().toStdString();
    w->showNormal();
    QApplication::processEvents();
    // No update pass is made here, so the title has to be right again as soon as the events are
    // handled.
    EXPECT_EQ(frame->windowTitle(), "Mirelo - t.csv");
}

}  // namespace
