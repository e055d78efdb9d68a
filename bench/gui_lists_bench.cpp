// The value lists and the whole-table commands of the program over a large
// generated table (Id holds a distinct value in every record): the in-list editor
// on Id, Exact Size, the extended filter's drop-down on Id, and Replace All of one
// occurrence per record ("." of Amount turned to ","), each through the program's
// own widgets and commands.
// usage: gui_lists_bench [--rows N] [--only list|exact|filter|replace] [--font FAMILY] [--accents]
//        (offscreen by default; FAMILY: a font with kerning and ligatures takes the slower path)
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "BenchData.h"
#include "BenchMeasure.h"
#include "engine/app/CommandIds.h"
#include "engine/edit/ColumnValueList.h"
#include "engine/search/ReplaceConfirm.h"
#include "engine/search/RunReplace.h"
#include "engine/table/Table.h"
#include "gui/app/CMainFrame.h"
#include "gui/base/QtSettingsStore.h"
#include "gui/edit/CEditList.h"
#include "gui/edit/EditContext.h"
#include "gui/main/DocumentSetup.h"
#include "gui/main/ProgramCommands.h"
#include "gui/search/CExtendedFilterDlg.h"
#include "gui/search/SearchViewData.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;
using namespace mirelo::bench;

namespace {

int failures = 0;

void Report(const char* what, double seconds, double limit, const std::string& note) {
    const bool ok = seconds <= limit;
    if (!ok) ++failures;
    std::printf("%-44s %8.3f s  (target %.2f s)  %-4s %s\n", what, seconds, limit, ok ? "ok" : "SLOW",
                note.c_str());
    std::fflush(stdout);
}

class AllAtOnce final : public IReplaceConfirm {
public:
    ConfirmAnswer Confirm(const ConfirmRequest&) override { return ConfirmAnswer::ReplaceAll; }
};

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    size_t rows = 1000000;
    std::string only;
    std::string family;    // the table's font family instead of the program's own
    bool accents = false;  // Name and Note get an accented letter for each "a": texts outside ASCII
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--rows") && i + 1 < argc)
            rows = std::strtoull(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc)
            only = argv[++i];
        else if (!std::strcmp(argv[i], "--font") && i + 1 < argc)
            family = argv[++i];
        else if (!std::strcmp(argv[i], "--accents"))
            accents = true;
        else {
            std::fprintf(stderr,
                         "usage: gui_lists_bench [--rows N] [--only list|exact|filter|replace] [--font "
                         "FAMILY] [--accents]\n");
            return 2;
        }
    }
    auto wanted = [&](const char* part) { return only.empty() || only == part; };
    QApplication app(argc, argv);
    QTemporaryDir settingsDir;  // the bench never touches the user's own settings
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    const std::string file =
        (std::filesystem::temp_directory_path() / ("gui_lists_bench_" + std::to_string(rows) + ".csv"))
            .string();
    if (WriteTableFile(file, rows, 42, false) < 0) {
        std::fprintf(stderr, "gui_lists_bench: cannot write %s\n", file.c_str());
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
    if (!frame.OpenPath(QString::fromStdString(file))) {
        std::fprintf(stderr, "gui_lists_bench: the file did not open\n");
        return 1;
    }
    QApplication::processEvents();
    const QList<CMirelo01View*> views = frame.findChildren<CMirelo01View*>();
    if (views.isEmpty()) return 1;
    CMirelo01View& view = *views.front();
    Table& t = view.table();
    t.SetMessages(nullptr);  // the closing "End of File" box would wait for a click
    if (!family.empty()) view.setFont(QFont(QString::fromStdString(family), 9));
    if (accents) {
        ReplaceSettings rs;
        rs.search = "a";
        rs.replacement = "\xC3\xA1";  // UTF-8 small a with acute
        rs.caseSensitive = true;
        for (int position : {2, 6}) {
            rs.fieldPosition = position;
            ReplaceEverywhere(t, rs);
        }
        t.ClearHistory();
    }
    const FontWidths widths = FontWidthsOf(view);
    std::printf("table: %d records x %d columns; font %s, ASCII advances add up: %s\n", t.RecordCount(),
                t.ColumnCount(), view.font().toString().toStdString().c_str(),
                widths.asciiAdds ? "yes" : "no");

    if (wanted("list")) {
        t.SetLastClick(t.RecordCount() / 2, 0);
        auto t0 = std::chrono::steady_clock::now();
        frame.RunCommand(ID_EDIT_FIELD_IN_LIST);
        QApplication::processEvents();  // shown and painted
        const double s = Seconds(t0);
        CEditList* list = nullptr;
        for (CEditList* l : view.viewport()->findChildren<CEditList*>())
            if (l->isVisible()) list = l;
        const int count = list ? list->count() : -1;
        Report("in-list editor on Id (distinct values)", s, 1.0, std::to_string(count) + " entries");
        if (list) list->Finish(false);
        QApplication::processEvents();
        // The share of the engine: gathering and sorting the values.
        t0 = std::chrono::steady_clock::now();
        const size_t gathered = CollectColumnValues(t, 0).size();
        Report("  of which gathering and sorting", Seconds(t0), 1.0, std::to_string(gathered) + " values");
        t.SetLastClick(t.RecordCount() / 2, 6);
        t0 = std::chrono::steady_clock::now();
        frame.RunCommand(ID_EDIT_FIELD_IN_LIST);
        QApplication::processEvents();
        const double note = Seconds(t0);
        list = nullptr;
        for (CEditList* l : view.viewport()->findChildren<CEditList*>())
            if (l->isVisible()) list = l;
        Report("in-list editor on Note (long texts)", note, 1.0,
               std::to_string(list ? list->count() : -1) + " entries");
        if (list) list->Finish(false);
        QApplication::processEvents();
    }
    if (wanted("exact")) {
        auto t0 = std::chrono::steady_clock::now();
        frame.RunCommand(ID_EXACT_SIZE);
        QApplication::processEvents();
        const double s = Seconds(t0);
        std::string w;
        for (int c = 0; c < t.ColumnCount(); ++c) w += std::to_string(t.ColumnAt(c).width) + " ";
        Report("Exact Size", s, rows > 2000000 ? 4.0 : 0.5, "widths " + w);
    }
    if (wanted("filter")) {
        ExtendedFilterSettings settings;
        CExtendedFilterDlg dlg(view, CExtendedFilterDlg::Kind::ExtendedFilter, settings);
        dlg.show();
        QApplication::processEvents();
        FilterValueCombo* combo = dlg.row(0).text;
        auto t0 = std::chrono::steady_clock::now();
        combo->showPopup();
        QApplication::processEvents();
        const double s = Seconds(t0);
        Report("extended filter drop-down on Id", s, 1.0, std::to_string(combo->count()) + " entries");
        combo->hidePopup();
        dlg.reject();
        QApplication::processEvents();
    }
    if (wanted("replace")) {
        ReplaceSettings rs;
        rs.search = ".";
        rs.replacement = ",";
        rs.fieldPosition = 1;  // Amount
        t.SetFocus(0);
        AllAtOnce confirm;
        auto t0 = std::chrono::steady_clock::now();
        const ReplaceOutcome out = RunReplace(t, rs, confirm, StatusRowProgress(view));
        QApplication::processEvents();
        const double s = Seconds(t0);
        Report("Replace All (\".\" of Amount by \",\")", s, 1.0,
               std::to_string(out.replacements) + " replaced");
        t0 = std::chrono::steady_clock::now();
        const bool undone = t.Undo();
        QApplication::processEvents();
        Report("  and its Undo", Seconds(t0), 1.0, undone ? "" : "(nothing undone)");
    }
    t.MarkSaved();  // closing asks nothing
    frame.close();
    // Only now: a file gone while its document is open is offered for reopening.
    std::filesystem::remove(file);
    return failures ? 1 : 0;
}
