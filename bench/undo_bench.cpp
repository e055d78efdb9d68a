// What the undo history costs on a generated table: each operation timed without
// and with the history, the undo of it, and the bytes the step holds.
// usage: undo_bench [ROWS] [REPEATS] [sort|replace|delete]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "BenchData.h"
#include "BenchMeasure.h"
#include "engine/edit/RecordOperations.h"
#include "engine/search/ReplaceConfirm.h"
#include "engine/search/ReplaceSettings.h"
#include "engine/search/RunReplace.h"
#include "engine/sort/SortState.h"
#include "engine/table/LoadFile.h"
#include "engine/table/Table.h"

using namespace mirelo;
using mirelo::bench::Seconds;

namespace {

class AlwaysYes final : public IMessages {
public:
    MsgAnswer Message(std::string_view, std::string_view, MsgIcon, MsgButtons, MsgAnswer) override {
        return MsgAnswer::Yes;
    }
};

class ReplaceAllConfirm final : public IReplaceConfirm {
public:
    ConfirmAnswer Confirm(const ConfirmRequest&) override { return ConfirmAnswer::ReplaceAll; }
};

void Load(Table& t, const std::string& text, bool history) {
    t.ClearTable();
    t.EnableHistory(history);
    CsvSource source;
    source.Assign(text);
    if (LoadFromSource(t, source, FormatChars{}) <= 0) {
        std::fprintf(stderr, "undo_bench: the generated table did not load\n");
        std::exit(1);
    }
}

struct Figures {
    double plain = 1e9, recorded = 1e9, undo = 1e9;
    size_t bytes = 0;
    long long count = 0;
};

// `prepare` runs untimed on the freshly loaded table, `work` is timed.
Figures Measure(const std::string& text, int repeats, const std::function<void(Table&)>& prepare,
                const std::function<long long(Table&)>& work) {
    Figures f;
    AlwaysYes yes;
    for (int r = 0; r < repeats; ++r) {
        // Each round in the other order, so neither side always runs on a warm heap.
        for (int k = 0; k < 2; ++k) {
            const int history = (k + r) % 2;
            Table t;
            t.SetMessages(&yes);
            Load(t, text, history != 0);
            prepare(t);
            auto t0 = std::chrono::steady_clock::now();
            f.count = work(t);
            const double s = Seconds(t0);
            if (!history) {
                f.plain = std::min(f.plain, s);
                continue;
            }
            f.recorded = std::min(f.recorded, s);
            f.bytes = t.History()->Bytes();
            t0 = std::chrono::steady_clock::now();
            if (!t.Undo()) std::fprintf(stderr, "undo_bench: nothing to undo\n");
            f.undo = std::min(f.undo, Seconds(t0));
        }
    }
    return f;
}

void Report(const char* what, const Figures& f, size_t rows) {
    const double overhead = f.plain > 0 ? (f.recorded / f.plain - 1) * 100 : 0;
    std::printf("%-34s %8lld  %8.4f s  %8.4f s  %+6.1f%%  undo %8.4f s  step %7.1f MB = %5.1f B/record  %s\n",
                what, f.count, f.plain, f.recorded, overhead, f.undo, f.bytes / 1048576.0,
                static_cast<double>(f.bytes) / static_cast<double>(rows),
                overhead <= 10 && f.undo <= f.recorded ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char** argv) {
    const size_t rows = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 3;
    const std::string only = argc > 3 ? argv[3] : "";
    auto wanted = [&](const char* name) { return only.empty() || only == name; };
    const std::string text = mirelo::bench::GenerateTable(rows, 42, false);
    std::printf("table: %zu records, %zu bytes; best of %d\n", rows, text.size(), repeats);
    std::printf("%-34s %8s  %10s  %10s  %7s  %13s  %s\n", "operation", "count", "plain", "recorded", "cost",
                "undo", "history");

    if (wanted("sort"))
        Report("sort by Name",
               Measure(
                   text, repeats, [](Table&) {},
                   [](Table& t) {
                       ChangeSort(t, SortOp::Replace, 2, 1, 1);
                       return static_cast<long long>(t.RecordCount());
                   }),
               rows);

    // Category is "retail" in about a fifth of the records: the first half of the
    // table selected gives some 100k occurrences.
    if (wanted("replace"))
        Report("replace all in half the records",
               Measure(
                   text, repeats,
                   [](Table& t) {
                       t.DeselectAll();
                       for (int i = 0; i < t.RecordCount() / 2; ++i) t.SetSelected(i, true);
                       t.SetFocus(0);
                   },
                   [](Table& t) {
                       ReplaceSettings s;
                       s.search = "retail";
                       s.replacement = "shop";
                       s.fieldPosition = 7;
                       s.caseSensitive = true;
                       s.markedBlockOnly = true;
                       ReplaceAllConfirm all;
                       return static_cast<long long>(RunReplace(t, s, all).replacements);
                   }),
               rows);

    if (wanted("delete"))
        Report("delete every other record",
               Measure(
                   text, repeats,
                   [](Table& t) {
                       t.DeselectAll();
                       for (int i = 0; i < t.RecordCount(); i += 2) t.SetSelected(i, true);
                   },
                   [](Table& t) {
                       const long long n = t.SelectedCount();
                       DeleteRecords(t);
                       return n;
                   }),
               rows);
    return 0;
}
