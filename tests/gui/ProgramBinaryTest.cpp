// The real program binary on the offscreen platform: started with a bundled sample,
// it opens the file (the recent-file list, written at once, names it), keeps running,
// and reports no broken signal connection. It has no way to be told to quit, so the
// test ends the process it started.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include "ProgramTestSupport.h"

using namespace mirelo::test;

namespace {

TEST(ProgramBinary, StartsWithASampleAndOpensIt) {
    TempDir dir;
    const QString root = QString::fromStdString(dir.path().string());
    const QString sample = CopySample(dir, "orders.csv");
    QDir(root).mkpath(QStringLiteral("config"));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    env.insert(QStringLiteral("MIRELO_INSTANCE_SERVER"), root + QStringLiteral("/instance.sock"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(root);
    p.start(QStringLiteral(MIRELO_GUI_PATH), {sample});
    ASSERT_TRUE(p.waitForStarted(5000));

    const QString conf = root + QStringLiteral("/config/Corvanth/Mirelo.conf");
    auto recentNames = [&] {
        QSettings s(conf, QSettings::IniFormat);
        return s.value(QStringLiteral("Recent File List/File1")).toString();
    };
    QElapsedTimer t;
    t.start();
    while (recentNames().isEmpty() && p.state() == QProcess::Running && t.elapsed() < 10000) QTest::qWait(50);
    EXPECT_EQ(QFileInfo(recentNames()).canonicalFilePath(), QFileInfo(sample).canonicalFilePath());
    // Still running a moment later: nothing failed after the open.
    QTest::qWait(300);
    EXPECT_EQ(p.state(), QProcess::Running);

    p.kill();  // only the process this test started
    p.waitForFinished(5000);
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_FALSE(err.contains(QStringLiteral("QObject::connect"))) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("ASSERT"))) << err.toStdString();
}

}  // namespace
