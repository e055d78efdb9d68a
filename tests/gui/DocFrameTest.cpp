// Documents inside the real main frame: the frame opens files through the
// document hooks, finds the table behind the active window, routes commands to
// it, and the status panes and documents bar follow.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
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

}  // namespace
