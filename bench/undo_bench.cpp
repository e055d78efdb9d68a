// What the undo history costs on a generated table: each operation timed without
// and with the history, the undo of it, and the bytes the step holds.
// usage: undo_bench [ROWS] [REPEATS] [sort|replace|delete|delete9|uniform]
//
// Verdicts: recording may add 10% to the operation, its undo may take no longer
// than the operation without history (each the median over rounds that time
// both back to back), and the step may hold 8 bytes per record
// it touched beyond what it must keep: the old texts of the fields it changed,
// or the removed records themselves (they move into the step, still borrowing
// the file). Those kept bytes are counted here from the table, not from the
// history's own accounting. Delete 9 in 10 and Uniform Fields are judged on
// memory only.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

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

// What an operation touches, seen from the table before it runs.
struct Touch {
    long long records = 0;  // records changed, moved or removed
    size_t kept = 0;        // bytes the step must keep: old texts, removed records
};

struct Figures {
    double plain = 1e9, recorded = 1e9, undo = 1e9;
    // Each round's recorded and undo times over its plain time, back to back:
    // their medians hold up on a busy machine, where the best times may come
    // from different moments.
    std::vector<double> recordedShare, undoShare;
    size_t bytes = 0;
    long long count = 0;
    Touch touch;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// `prepare` runs untimed on the freshly loaded table and tells what the operation
// will touch; `work` is timed.
Figures Measure(const std::string& text, int repeats, const std::function<Touch(Table&)>& prepare,
                const std::function<long long(Table&)>& work) {
    Figures f;
    AlwaysYes yes;
    for (int r = 0; r < repeats; ++r) {
        double plain = 0, recorded = 0, undo = 0;
        // Each round in the other order, so neither side always runs on a warm heap.
        for (int k = 0; k < 2; ++k) {
            const int history = (k + r) % 2;
            Table t;
            t.SetMessages(&yes);
            Load(t, text, history != 0);
            f.touch = prepare(t);
            auto t0 = std::chrono::steady_clock::now();
            f.count = work(t);
            const double s = Seconds(t0);
            if (!history) {
                plain = s;
                f.plain = std::min(f.plain, s);
                continue;
            }
            recorded = s;
            f.recorded = std::min(f.recorded, s);
            f.bytes = t.History()->Bytes();
            t0 = std::chrono::steady_clock::now();
            if (!t.Undo()) std::fprintf(stderr, "undo_bench: nothing to undo\n");
            undo = Seconds(t0);
            f.undo = std::min(f.undo, undo);
        }
        f.recordedShare.push_back(recorded / plain);
        f.undoShare.push_back(undo / plain);
    }
    return f;
}

void Report(const char* what, const Figures& f, bool timed) {
    const double overhead = (Median(f.recordedShare) - 1) * 100;
    const double undoShare = Median(f.undoShare);
    const double over = f.bytes > f.touch.kept ? static_cast<double>(f.bytes - f.touch.kept) : 0.0;
    const double perRecord = f.touch.records > 0 ? over / static_cast<double>(f.touch.records) : 0;
    const bool timeOk = overhead <= 10 && undoShare <= 1;
    const bool memoryOk = perRecord <= 8;
    std::printf(
        "%-28s %8lld  %8.4f s  %8.4f s  %+6.1f%%  %8.4f s %4.2fx  %7.1f MB - kept %7.1f MB = %5.2f "
        "B/touched  "
        "time %s  memory %s\n",
        what, f.count, f.plain, f.recorded, overhead, f.undo, undoShare, f.bytes / 1048576.0,
        f.touch.kept / 1048576.0, perRecord, timed ? (timeOk ? "ok" : "OVER") : "-",
        memoryOk ? "ok" : "OVER");
}

constexpr int kCategory = 7;
constexpr int kName = 2;

Touch SelectEvery(Table& t, int step, bool keepOneInStep) {
    Touch touch;
    t.DeselectAll();
    for (int i = 0; i < t.RecordCount(); ++i)
        if ((i % step == 0) != keepOneInStep) {
            t.SetSelected(i, true);
            ++touch.records;
        }
    touch.kept = static_cast<size_t>(touch.records) * sizeof(Record);
    return touch;
}

long long DeleteSelected(Table& t) {
    const long long n = t.SelectedCount();
    DeleteRecords(t);
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    const size_t rows = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 3;
    const std::string only = argc > 3 ? argv[3] : "";
    auto wanted = [&](const char* name) { return only.empty() || only == name; };
    const std::string text = mirelo::bench::GenerateTable(rows, 42, false);
    std::printf(
        "table: %zu records, %zu bytes; times best of %d; cost and undo/plain the median of the rounds\n",
        rows, text.size(), repeats);
    std::printf("%-28s %8s  %10s  %10s  %7s  %17s  %s\n", "operation", "count", "plain", "recorded", "cost",
                "undo", "history over what it must keep");

    if (wanted("sort"))
        Report("sort by Name",
               Measure(
                   text, repeats,
                   [](Table& t) {
                       return Touch{t.RecordCount(), 0};  // every record moves; no text is kept
                   },
                   [](Table& t) {
                       ChangeSort(t, SortOp::Replace, kName, 1, 1);
                       return static_cast<long long>(t.RecordCount());
                   }),
               true);

    // Category is "retail" in about a fifth of the records: the first half of the
    // table selected gives some 100k occurrences.
    if (wanted("replace"))
        Report("replace all in half",
               Measure(
                   text, repeats,
                   [](Table& t) {
                       Touch touch;
                       t.DeselectAll();
                       for (int i = 0; i < t.RecordCount() / 2; ++i) {
                           t.SetSelected(i, true);
                           const std::string_view f = t.RecordAt(i).Field(kCategory);
                           if (f.find("retail") != std::string_view::npos) {
                               ++touch.records;
                               touch.kept += f.size();
                           }
                       }
                       t.SetFocus(0);
                       return touch;
                   },
                   [](Table& t) {
                       ReplaceSettings s;
                       s.search = "retail";
                       s.replacement = "shop";
                       s.fieldPosition = kCategory;
                       s.caseSensitive = true;
                       s.markedBlockOnly = true;
                       ReplaceAllConfirm all;
                       return static_cast<long long>(RunReplace(t, s, all).replacements);
                   }),
               true);

    if (wanted("delete"))
        Report("delete every other record",
               Measure(
                   text, repeats, [](Table& t) { return SelectEvery(t, 2, false); }, DeleteSelected),
               true);

    if (wanted("delete9"))
        Report("delete 9 in 10 records",
               Measure(
                   text, repeats, [](Table& t) { return SelectEvery(t, 10, true); }, DeleteSelected),
               false);

    // Every record's Category set to the first record's: the old texts are kept.
    if (wanted("uniform"))
        Report("uniform fields, all records",
               Measure(
                   text, repeats,
                   [](Table& t) {
                       Touch touch;
                       t.SelectAll();
                       t.SetLastClick(0, kCategory);
                       for (int i = 0; i < t.RecordCount(); ++i) {
                           ++touch.records;  // each record's field is set, equal or not
                           touch.kept += t.RecordAt(i).Field(kCategory).size();
                       }
                       return touch;
                   },
                   [](Table& t) {
                       UniformFields(t);
                       return static_cast<long long>(t.RecordCount());
                   }),
               false);
    return 0;
}
