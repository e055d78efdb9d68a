// The frame over a large table: the update pass (every command's state, the status
// panes and the documents bar) with nothing selected, after Select All, and with the
// selection moved; the pass reads counts the table keeps, so it must not grow with rows.
// usage: gui_frame_bench [--rows N] [--runs N]   (offscreen by default)
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "BenchData.h"
#include "BenchMeasure.h"
#include "engine/app/CommandIds.h"
#include "engine/table/Table.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/QtSettingsStore.h"
#include "gui/main/DocumentSetup.h"
#include "gui/main/ProgramCommands.h"

using namespace mirelo;

using namespace mirelo::bench;

namespace {

// The first update pass after a change (actions and panes change state) and the best
// of the following ones, in microseconds.
struct Pass {
    double first, best;
};
Pass Passes(CMainFrame& frame, int runs) {
    Pass p{0, 1e30};
    for (int r = 0; r <= runs; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        frame.UpdatePass();
        double us = Seconds(t0) * 1e6;
        if (r == 0)
            p.first = us;
        else
            p.best = std::min(p.best, us);
    }
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    size_t rows = 1000000;
    int runs = 20;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--rows") && i + 1 < argc)
            rows = std::strtoull(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: gui_frame_bench [--rows N] [--runs N]\n");
            return 2;
        }
    }
    QApplication app(argc, argv);
    // The bench never touches the user's own settings.
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    const std::string file =
        (std::filesystem::temp_directory_path() / ("gui_frame_bench_" + std::to_string(rows) + ".csv"))
            .string();
    if (bench::WriteTableFile(file, rows, 42, false) < 0) {
        std::fprintf(stderr, "gui_frame_bench: cannot write %s\n", file.c_str());
        return 1;
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Corvanth"));
    QCoreApplication::setApplicationName(QStringLiteral("Mirelo"));
    QtSettingsStore store;
    CMainFrame frame(&store, ProgramCommands());
    InstallDocumentHooks(frame);
    frame.resize(1200, 800);
    frame.show();
    QApplication::processEvents();

    auto t0 = std::chrono::steady_clock::now();
    if (!frame.OpenPath(QString::fromStdString(file))) {
        std::fprintf(stderr, "gui_frame_bench: the file did not open\n");
        return 1;
    }
    QApplication::processEvents();
    const double open = Seconds(t0);
    ITableWindow* w = frame.ActiveTableWindow();
    if (!w) return 1;
    Table& t = *w->TableOf();

    const Pass none = Passes(frame, runs);
    frame.RunCommand(ID_EDIT_SELECT_ALL);
    QApplication::processEvents();
    const Pass all = Passes(frame, runs);
    const std::string selected = frame.PaneText(ID_PANE_SELECTED).toStdString();
    t.SetFocus(static_cast<int>(rows / 2));
    t.SetLastClick(-2, 1);
    const Pass moved = Passes(frame, runs);

    std::printf(
        "rows %d: open %.3f s; update pass first/best: %.0f/%.1f us (no selection), %.0f/%.1f us (all "
        "selected, pane \"%s\"), %.0f/%.1f us (focus moved, header click)\n",
        t.RecordCount(), open, none.first, none.best, all.first, all.best, selected.c_str(), moved.first,
        moved.best);
    frame.close();
    std::filesystem::remove(file);
    return 0;
}
