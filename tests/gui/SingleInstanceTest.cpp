// The single-instance hand-over between real processes: the program started a
// second time with files hands them to the running one and ends.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMdiArea>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include "FakeTableWindow.h"
#include "TestSupport.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/InstanceChannel.h"
#include "gui/main/CMirelo01App.h"

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = QString::fromStdString(dir.path().string());
        server = root + "/instance.sock";
        qputenv("MIRELO_INSTANCE_SERVER", server.toLocal8Bit());
        QDir(root).mkpath("config/Corvanth");
        QDir(root).mkpath("cwd");
        for (const char* name : {"a.csv", "b c.csv", "x.csv"}) {
            QFile f(root + "/cwd/" + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("Name;Town\r\nAnn;Oslo\r\n");
        }
    }
    void TearDown() override { qunsetenv("MIRELO_INSTANCE_SERVER"); }
    void WriteSingleton(int on) {
        QFile f(root + "/config/Corvanth/Mirelo.conf");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[Settings]\nSingleton=") + QByteArray::number(on) + "\n");
    }
    // The real program, with its settings and working folder inside the test folder.
    void Start(QProcess& p, const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", root + "/config");
        env.insert("MIRELO_INSTANCE_SERVER", server);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(root + "/cwd");
        p.start(QStringLiteral(MIRELO_GUI_PATH), args);
        ASSERT_TRUE(p.waitForStarted(5000));
    }
    static void Stop(QProcess& p) {
        if (p.state() == QProcess::NotRunning) return;
        p.kill();  // only the process this test started
        p.waitForFinished(5000);
    }
    // Waits for `done` while this process keeps handling events.
    template <class F>
    static bool WaitFor(F done, int ms) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) QTest::qWait(20);
        return done();
    }

    mirelo::test::TempDir dir;
    QString root, server;
};

// The running program here is this test's application object; the later start is the
// real program. Every path arrives, made absolute against the later start's folder, and
// the running frame opens each one.
TEST_F(SingleInstanceTest, LaterStartHandsEveryPathOverAndEnds) {
    CMirelo01App app;
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.MainFrame();
    QStringList opened;
    DocumentHooks hooks;
    hooks.open = [&](const QString& path) {
        opened << path;
        auto* w = new FakeTableWindow(path);
        frame->MdiArea()->addSubWindow(w);
        w->show();
        return true;
    };
    frame->SetDocumentHooks(hooks);

    WriteSingleton(1);
    QProcess later;
    Start(later, {"a.csv", "b c.csv", "/x.csv"});
    ASSERT_TRUE(WaitFor([&] { return later.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later.exitCode(), 0);
    ASSERT_TRUE(WaitFor([&] { return opened.size() == 3; }, 5000));
    const QString work = QFileInfo(root + "/cwd").canonicalFilePath();
    EXPECT_EQ(opened, (QStringList{work + "/a.csv", work + "/b c.csv", work + "/x.csv"}));
    EXPECT_EQ(frame->Documents().size(), 3);
}

// Two real programs: the second start with a file ends at once; without Singleton, or
// without a file, it stays as an instance of its own.
TEST_F(SingleInstanceTest, TwoProgramsSingletonDecides) {
    WriteSingleton(1);
    QProcess first;
    Start(first, {});
    ASSERT_TRUE(WaitFor(
        [&] {
            QLocalSocket s;
            s.connectToServer(server);
            bool up = s.waitForConnected(100);
            s.abort();
            return up;
        },
        10000));

    QProcess second;
    Start(second, {"a.csv"});
    EXPECT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    QProcess noFile;
    Start(noFile, {});
    EXPECT_FALSE(noFile.waitForFinished(1500));  // a window of its own
    Stop(noFile);
    // It took no hand-overs meanwhile: the first one still answers.
    QProcess third;
    Start(third, {"a.csv"});
    EXPECT_TRUE(third.waitForFinished(10000));
    Stop(third);

    WriteSingleton(0);
    QProcess notSingle;
    Start(notSingle, {"a.csv"});
    EXPECT_FALSE(notSingle.waitForFinished(1500));
    Stop(notSingle);
    Stop(first);
}

}  // namespace
