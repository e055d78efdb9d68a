// Documents inside the real main frame: the frame opens files through the
// document hooks, finds the table behind the active window, routes commands to
// it, and the status panes and documents bar follow.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QSettings>
#include <QToolBar>

#include "TestSupport.h"
#include "ViewFakeContext.h"
#include "engine/app/CommandIds.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/QtSettingsStore.h"
#include "gui/doc/CChildFrame.h"
#include "gui/doc/CMirelo01Doc.h"
#include "gui/doc/DocumentManager.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;
using mirelo::test::TempDir;
using mirelo::test::WriteBytes;

namespace {

class DocFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The frame's settings live in this test's own folder; the run's folder comes
        // back afterwards (never the user's own settings).
        previousSettings = SettingsFolder();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString((settingsDir.path()).string()));
        store = std::make_unique<QtSettingsStore>();
        frame = std::make_unique<CMainFrame>(store.get(), CommandsHandingOnDialogs());
        docs = new DocumentManager(*frame, frame.get());
        docs->runCommand = [this](int id) { frame->RunCommand(id); };
        frame->SetDocumentHooks(docs->Hooks());
        frame->resize(1000, 700);
        frame->show();
    }
    void TearDown() override {
        for (CMirelo01Doc* d : docs->Documents()) docs->FrameOf(d)->CloseQuietly();
        QApplication::processEvents();
        frame.reset();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, previousSettings);
    }
    // The folder QSettings uses for per-user files now (it has no getter of its own).
    static QString SettingsFolder() {
        QSettings probe(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("probe"),
                        QStringLiteral("probe"));
        return QFileInfo(QFileInfo(probe.fileName()).absolutePath()).absolutePath();
    }
    QString Write(const char* name, std::string_view bytes) {
        WriteBytes(dir / name, bytes);
        return QString::fromStdString((dir / name).string());
    }

    TempDir dir, settingsDir;
    QString previousSettings;
    std::unique_ptr<QtSettingsStore> store;
    std::unique_ptr<CMainFrame> frame;
    DocumentManager* docs = nullptr;
};

TEST_F(DocFrameTest, TheFrameOpensFilesAndReadsTheActiveTable) {
    ASSERT_TRUE(frame->OpenPath(Write("a.csv", "Name;Town\r\nAnna;Porto\r\nBruno;Graz\r\nCarl;Cork\r\n")));
    ASSERT_TRUE(frame->OpenPath(Write("b.csv", "X\r\n1\r\n")));
    QApplication::processEvents();
    ASSERT_EQ(frame->Documents().size(), 2);
    ITableWindow* active = frame->ActiveTableWindow();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->Title(), "b.csv");
    EXPECT_EQ(active->TableOf()->RecordCount(), 1);

    frame->MdiArea()->setActiveSubWindow(frame->Documents().front());
    active = frame->ActiveTableWindow();
    ASSERT_EQ(active->Title(), "a.csv");
    // Select All through the frame reaches the view and the engine's selection.
    frame->RunCommand(ID_EDIT_SELECT_ALL);
    frame->UpdatePass();
    EXPECT_EQ(active->TableOf()->SelectedCount(), 3);
    EXPECT_NE(frame->PaneText(ID_PANE_SELECTED).indexOf("3"), -1);
    // Closing through the frame asks nothing for a clean document and removes it.
    frame->RunCommand(ID_FILE_CLOSE);
    QApplication::processEvents();
    frame->UpdatePass();
    EXPECT_EQ(frame->Documents().size(), 1);
    EXPECT_EQ(docs->Documents().size(), 1);
}

TEST_F(DocFrameTest, NewDocumentsComeFromTheFrame) {
    frame->RunCommand(ID_FILE_NEW);
    frame->RunCommand(ID_FILE_NEW);
    QApplication::processEvents();
    ASSERT_EQ(frame->Documents().size(), 2);
    EXPECT_EQ(frame->ActiveTableWindow()->Title(), "Mirelo2");
    EXPECT_TRUE(frame->ActiveTableWindow()->IsModified());
    frame->UpdatePass();
    EXPECT_EQ(frame->PaneText(ID_PANE_MODIFIED), "*");
}

// Every window that is not maximized lies inside the client area and is big enough
// to work in.
void ExpectInsideAndUsable(QMdiArea* area) {
    const QRect room = area->viewport()->rect();
    for (QMdiSubWindow* w : area->subWindowList()) {
        if (w->isMinimized()) continue;
        EXPECT_TRUE(room.contains(w->geometry())) << w->windowTitle().toStdString();
        EXPECT_GE(w->width(), room.width() / 2) << w->windowTitle().toStdString();
        EXPECT_GE(w->height(), room.height() / 2) << w->windowTitle().toStdString();
    }
}

TEST_F(DocFrameTest, WindowsOpenStaggeredInsideTheAreaAndCascadeKeepsThemUsable) {
    for (const char* name : {"a.csv", "b.csv", "c.csv"})
        ASSERT_TRUE(frame->OpenPath(Write(name, "Name;Town\r\nAnna;Porto\r\n")));
    QApplication::processEvents();
    QMdiArea* area = frame->MdiArea();
    const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(windows.size(), 3);
    ExpectInsideAndUsable(area);
    // Each new window is placed a step right of and below the one before.
    for (int i = 1; i < 3; ++i) {
        EXPECT_GT(windows[i]->x(), windows[i - 1]->x());
        EXPECT_GT(windows[i]->y(), windows[i - 1]->y());
    }

    frame->RunCommand(ID_WINDOW_TILE_HORZ);
    area->setActiveSubWindow(windows[1]);
    frame->RunCommand(ID_WINDOW_CASCADE);
    QApplication::processEvents();
    ExpectInsideAndUsable(area);
    QList<QPoint> corners;
    for (QMdiSubWindow* w : windows) corners.push_back(w->pos());
    EXPECT_EQ(QSet<QPoint>(corners.begin(), corners.end()).size(), 3) << "cascaded windows cover each other";
    // The active window stays active and on top.
    EXPECT_EQ(area->activeSubWindow(), windows[1]);
    EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).back(), windows[1]);

    // Arrange Icons lines the minimized windows up along the bottom, side by side.
    windows[0]->showMinimized();
    windows[2]->showMinimized();
    windows[0]->move(300, 40);
    frame->RunCommand(ID_WINDOW_ARRANGE);
    const QRect room = area->viewport()->rect();
    EXPECT_EQ(windows[0]->geometry().bottom(), room.bottom());
    EXPECT_EQ(windows[2]->geometry().bottom(), room.bottom());
    EXPECT_EQ(windows[0]->x(), 0);
    EXPECT_FALSE(windows[0]->geometry().intersects(windows[2]->geometry()));
    EXPECT_TRUE(room.contains(windows[1]->geometry()));
}

TEST_F(DocFrameTest, AWindowOpenedBesideAMaximizedOneIsMaximizedInFull) {
    ASSERT_TRUE(frame->OpenPath(Write("a.csv", "A\r\n1\r\n")));
    QMdiArea* area = frame->MdiArea();
    area->activeSubWindow()->showMaximized();
    ASSERT_TRUE(frame->OpenPath(Write("b.csv", "B\r\n2\r\n")));
    QApplication::processEvents();
    QMdiSubWindow* b = area->activeSubWindow();
    ASSERT_TRUE(b->windowTitle().startsWith("b.csv"));
    EXPECT_TRUE(b->isMaximized());
    EXPECT_EQ(b->geometry(), area->viewport()->rect());
    // Cascade brings every window back to a normal one inside the area.
    frame->RunCommand(ID_WINDOW_CASCADE);
    QApplication::processEvents();
    for (QMdiSubWindow* w : area->subWindowList()) EXPECT_FALSE(w->isMaximized());
    ExpectInsideAndUsable(area);
}

}  // namespace
