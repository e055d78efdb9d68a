// One QApplication for every GUI test, on the offscreen platform unless told otherwise,
// with the per-user settings kept in a temporary folder of this run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "app/FeatureCommands.h"
#include "app/ViewCommands.h"

namespace {

// The view command registry is global: what one suite registers (and whose dialogs a
// key would open) must not reach the views of the next suite. Every suite starts with
// none; suites that want the program's commands call RegisterFeatureCommands().
class ViewCommandsReset : public ::testing::EmptyTestEventListener {
    void OnTestSuiteStart(const ::testing::TestSuite&) override { ClearViewCommands(); }
    void OnTestSuiteEnd(const ::testing::TestSuite&) override { ClearViewCommands(); }
};

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvanth"));
    QCoreApplication::setApplicationName(QStringLiteral("Mirelo"));
    ::testing::InitGoogleTest(&argc, argv);
    // Once before any suite, so modules that register only once are all recorded.
    RegisterFeatureCommands();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ViewCommandsReset);
    return RUN_ALL_TESTS();
}
