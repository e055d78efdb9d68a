// Opening a large file in the program against the engine's own load of the same
// file, in one run: time until the first rows are painted, memory, and the
// repaint after scrolling to the end and back.
// usage: gui_open_bench [--rows N] [--runs N] [--file PATH]   (offscreen by default)
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMdiArea>
#include <QScrollBar>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchData.h"
#include "BenchMeasure.h"
#include "engine/app/CommandIds.h"
#include "engine/app/Settings.h"
#include "engine/edit/ContentWidths.h"
#include "engine/table/LoadFile.h"
#include "gui/base/GuiContext.h"
#include "gui/base/ProgramState.h"
#include "gui/doc/CChildFrame.h"
#include "gui/doc/CMirelo01Doc.h"
#include "gui/doc/DocumentManager.h"
#include "gui/main/ProgramCommands.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;

using namespace mirelo::bench;

namespace {

// Times the program's way of opening a file against the engine's bare LoadFile and turns the
// result into an exit status. The context supplies what DocumentManager and its views ask of their
// surroundings, without recent files or progress display. In main each turn loads the file through
// the engine, opens it as a document, waits for a paint, then times scrolling, selection, column
// fitting and a font change on the live view before closing it. Only the open time ratio and the
// memory growth decide success; the other figures are just printed.
class BenchContext : public GuiContext {
public:
    FormatChars Chars() const override { return {}; }
    QFont TableFont() const override { return font; }
    IMessages& Messages() override { return SilentMessages::Instance(); }
    IProgressSink* ProgressSink() override { return nullptr; }
    QMdiArea* MdiArea() override { return &area; }
    const CommandTable& Commands() const override { return commands; }
    ProgramState& Program() override { return program; }
    Settings& ProgramSettings() override { return settings; }
    int SubEdit() const override { return 0; }
    int SubEdit2() const override { return 1; }
    void UpdateCommands() override {}
    void AddRecentFile(const QString&) override {}
    QString TextEncoding() const override { return QStringLiteral("UTF-8"); }
    bool OpenMaximized() const override { return true; }
    QMdiArea area;
    // TableFont() hands out a copy of this, so a change made by main reaches a view only when the
    // view asks again.
    QFont font{QStringLiteral("DejaVu Sans"), 9};
    CommandTable commands = ProgramCommands();
    ProgramState program;
    Settings settings;
};

// Counts the paints of one widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    // Returning false lets the event go on to the widget, so counting does not suppress the
    // painting being timed.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Repaints at once and returns the seconds it took.
double RepaintNow(CMirelo01View* view) {
    auto t0 = std::chrono::steady_clock::now();
    // repaint() paints before it returns, whereas update() would only queue a paint and the clock
    // would stop too early.
    view->viewport()->repaint();
    return Seconds(t0);
}

}  // namespace

int main(int argc, char** argv) {
    // QApplication picks its platform plugin when constructed, so this has to come first. A value
    // already in the environment wins, which allows a run on a real display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    size_t rows = 1000000;
    int runs = 5;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        // An option given last, without its value, fails the i + 1 test and ends in the usage
        // message with status 2.
        if (!std::strcmp(argv[i], "--rows") && i + 1 < argc)
            rows = std::strtoull(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--file") && i + 1 < argc)
            file = argv[++i];
        else {
            std::fprintf(stderr, "usage: gui_open_bench [--rows N] [--runs N] [--file PATH]\n");
            return 2;
        }
    }
    QApplication app(argc, argv);
    bool ownFile = file.empty();
    if (ownFile) {
        file = (std::filesystem::temp_directory_path() / ("gui_open_bench_" + std::to_string(rows) + ".csv"))
                   .string();
        if (bench::WriteTableFile(file, rows, 42, false) < 0) {
            std::fprintf(stderr, "gui_open_bench: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    long long fileBytes = static_cast<long long>(std::filesystem::file_size(file));

    // Holds a widget, so it must be built after the QApplication; being declared before the
    // DocumentManager, it also outlives it.
    BenchContext ctx;
    ctx.area.resize(1200, 800);
    ctx.area.show();
    QApplication::processEvents();
    DocumentManager docs(ctx);
    QString path = QString::fromStdString(file);

    // The engine's load and the program's open take turns, so a busy machine
    // slows both alike; each keeps its best run. The first turn warms the caches.
    double engineBest = 1e30, guiBest = 1e30;
    int engineRows = 0;
    int engineColumns = 0;
    long long rssGrowth = 0;
    // Unlike the two best times, these are overwritten each turn, so the figures printed are those
    // of the last turn.
    double toEnd = 0, toTop = 0, endPaint = 0, topPaint = 0, steadyPaint = 0, refresh = 0, selectAll = 0,
           headerPaint = 0, scattered = 0, fitColumns = 0;
    // Runs one turn more than asked for: with --runs 5, r goes from 0 to 5 and turn 0 is left out
    // of the best times.
    for (int r = 0; r <= runs; ++r) {
        {
            // The inner block destroys this table before the memory baseline below is read; the
            // time is taken before that, so freeing is not part of it.
            Table table;
            auto t0 = std::chrono::steady_clock::now();
            int result = LoadFile(table, file, FormatChars{});
            double s = Seconds(t0);
            if (result <= 0) {
                std::fprintf(stderr, "gui_open_bench: load failed (%d)\n", result);
                return 1;
            }
            engineRows = table.RecordCount();
            engineColumns = table.ColumnCount();
            if (r > 0 && s < engineBest) engineBest = s;
        }

        long long rssBefore = StatusBytes("VmRSS:");
        PaintCounter counter;
        auto t0 = std::chrono::steady_clock::now();
        CMirelo01Doc* doc = docs.OpenDocument(path);
        if (!doc) {
            std::fprintf(stderr, "gui_open_bench: the program could not open the file\n");
            return 1;
        }
        CMirelo01View* view = docs.ViewOf(doc);
        // Installed once the open has returned, so only paints after that point end the wait. The
        // filter sits on the viewport because that is the widget a scroll area draws its contents
        // in.
        view->viewport()->installEventFilter(&counter);
        // Until the first rows are on screen.
        while (counter.paints == 0) QApplication::processEvents(QEventLoop::AllEvents, 5);
        double s = Seconds(t0);
        if (r > 0 && s < guiBest) guiBest = s;
        long long growth = StatusBytes("VmRSS:") - rssBefore;
        // The largest growth of all turns counts, turn 0 included, since later opens may reuse
        // memory the process already holds and show less.
        if (growth > rssGrowth) rssGrowth = growth;

        auto t1 = std::chrono::steady_clock::now();
        view->scrollToBottom();
        endPaint = RepaintNow(view);
        toEnd = Seconds(t1);
        // Two pixels above the lower edge, to hit the last visible row; it must be read before the
        // view scrolls back. rowAt gives -1 where there is no row.
        int lastShown = view->rowAt(view->viewport()->height() - 2);
        auto t2 = std::chrono::steady_clock::now();
        view->scrollToTop();
        topPaint = RepaintNow(view);
        toTop = Seconds(t2);
        auto t3 = std::chrono::steady_clock::now();
        for (int k = 0; k < 20; ++k) view->viewport()->repaint();
        steadyPaint = Seconds(t3) / 20;
        // Select All, then the table and its header repainted.
        auto t5 = std::chrono::steady_clock::now();
        view->HandleCommand(ID_EDIT_SELECT_ALL);
        view->viewport()->repaint();
        selectAll = Seconds(t5);
        auto t6 = std::chrono::steady_clock::now();
        view->horizontalHeader()->viewport()->repaint();
        headerPaint = Seconds(t6);
        // A scattered selection (every other row, as a search may leave) shown and dropped.
        {
            Table& t = doc->table();
            t.DeselectAll();
            // Selects rows 0, 2, 4 and so on, so no two selected rows touch and no range can cover
            // more than one. The marking itself is done before the clock starts.
            for (int i = 0; i < t.RecordCount(); i += 2) t.SetSelected(i, true);
            auto t7 = std::chrono::steady_clock::now();
            view->SyncSelectionFromEngine();
            view->viewport()->repaint();
            scattered = Seconds(t7);
            t.DeselectAll();
            t.SelectAndShow(0, 0);
            view->SyncSelectionFromEngine();
        }
        // The fit of a file without widths, once more on its own (the open did it).
        auto t8 = std::chrono::steady_clock::now();
        FitColumnsToContent(doc->table(), {}, view->viewport()->width() / 3);
        fitColumns = Seconds(t8);
        // A font change on the open table (what Select Font does to every table).
        auto t4 = std::chrono::steady_clock::now();
        // Switches between 9 and 11 points so that every turn makes a real change: turn 0 goes to
        // 11, turn 1 back to 9. The context keeps the new size for the next turn.
        ctx.font.setPointSize(ctx.font.pointSize() == 9 ? 11 : 9);
        view->RefreshTable();
        view->viewport()->repaint();
        refresh = Seconds(t4);
        if (r == 0)
            std::printf("scroll check: last visible row %d of %d, first %d\n", lastShown,
                        view->model()->rowCount(), view->rowAt(0));
        view->viewport()->removeEventFilter(&counter);
        docs.FrameOf(doc)->CloseQuietly();
        QApplication::processEvents();
        // processEvents() does not carry out deleteLater() requests made outside a running event
        // loop, so they are sent explicitly; otherwise such objects would pile up and distort the
        // next turn's memory baseline.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    double ratio = guiBest / engineBest;
    // Growth of 170 MB on a 100 MB file gives 1.70, which still passes.
    double mem = static_cast<double>(rssGrowth) / static_cast<double>(fileBytes);
    std::printf("file: %lld bytes, %d records\n", fileBytes, engineRows);
    std::printf("engine load:             %8.1f ms (best of %d)\n", engineBest * 1e3, runs);
    std::printf("program open to paint:   %8.1f ms (best of %d)  ratio %.2f (limit 1.30)\n", guiBest * 1e3,
                runs, ratio);
    std::printf("memory growth of open:   %8.1f MB  = %.2f x file (limit 1.70)\n", rssGrowth / 1e6, mem);
    std::printf("one full repaint:        %8.2f ms\n", steadyPaint * 1e3);
    std::printf("scroll to end + repaint: %8.2f ms (paint %.2f ms)\n", toEnd * 1e3, endPaint * 1e3);
    std::printf("scroll to top + repaint: %8.2f ms (paint %.2f ms)\n", toTop * 1e3, topPaint * 1e3);
    std::printf("select all + repaint:    %8.2f ms (header repaint after it %.2f ms)\n", selectAll * 1e3,
                headerPaint * 1e3);
    std::printf("every other row selected + repaint: %.2f ms\n", scattered * 1e3);
    std::printf("columns fitted to texts: %8.2f ms (%d columns, first %zu records)\n", fitColumns * 1e3,
                engineColumns, kContentSampleRecords);
    std::printf("font change + repaint:   %8.2f ms\n", refresh * 1e3);
    if (ownFile) std::filesystem::remove(file);
    // Both limits are inclusive and both must hold; status 1 is shared with the failures above,
    // which print a message to stderr.
    return (ratio <= 1.3 && mem <= 1.7) ? 0 : 1;
}
