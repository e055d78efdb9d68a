// One generated table through the steps of a session on it: load, numeric and
// text sort, header filter, a search that finds nothing (every field of every
// record examined), CSV save (with fsync) and each export, then a numeric sort
// and each export and the save again with the records out of the file's order. For every
// step: its time and the peak resident memory of this whole process while it
// ran, over the file's size. The peak is reset before each step
// (/proc/self/clear_refs), so each figure is that step's own.
// usage: scale_bench FILE [--only STEP,...] [--out DIR]
// Prints one line per step: its time, the peak resident memory (MB and over the
// file's size), and the peak of the process's own memory (the same without the
// file's mapped pages).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BenchMeasure.h"
#include "engine/export/ExportDrivers.h"
#include "engine/search/ApplyHeaderFilter.h"
#include "engine/search/HeaderFilterState.h"
#include "engine/search/RunSearch.h"
#include "engine/sort/SortKind.h"
#include "engine/sort/SortState.h"
#include "engine/table/LoadFile.h"
#include "engine/table/SaveFile.h"

using namespace mirelo;
using namespace mirelo::bench;

namespace {

class YesMessages final : public IMessages {
public:
    MsgAnswer Message(std::string_view text, std::string_view, MsgIcon, MsgButtons buttons,
                      MsgAnswer) override {
        std::fprintf(stderr, "message: %.*s\n", static_cast<int>(std::min<size_t>(text.size(), 200)),
                     text.data());
        return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes;
    }
};

// The process's own memory (anonymous pages, not the file's mapped pages, which
// the page cache holds anyway): sampled, since the kernel keeps no peak of it.
class OwnMemorySampler {
public:
    OwnMemorySampler() : thread_([this] { Run(); }) {}
    ~OwnMemorySampler() {
        stop_ = true;
        thread_.join();
    }
    void Reset() { peak_ = StatusBytes("RssAnon:"); }
    long long Peak() const { return peak_; }

private:
    void Run() {
        while (!stop_) {
            long long now = StatusBytes("RssAnon:");
            if (now > peak_) peak_ = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::atomic<bool> stop_{false};
    std::atomic<long long> peak_{0};
    std::thread thread_;
};

// The processor time of all threads of this process: on a machine others share,
// the work a step took, whatever the wait for a core.
double CpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void ResetPeak() {
    int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    (void)!::write(fd, "5", 1);
    ::close(fd);
}

int ColumnNamed(const Table& t, const char* name) {
    for (int p = 0; p < t.ColumnCount(); ++p)
        if (t.ColumnName(p) == name) return t.DisplayToColumnIndex(p);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: scale_bench FILE [--only STEP,...] [--out DIR]\n");
        return 2;
    }
    std::string path = argv[1];
    std::string only;
    std::filesystem::path out = std::filesystem::path(path).parent_path();
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--only") && i + 1 < argc)
            only = "," + std::string(argv[++i]) + ",";
        else if (!std::strcmp(argv[i], "--out") && i + 1 < argc)
            out = argv[++i];
    }
    const double fileBytes = static_cast<double>(std::filesystem::file_size(path));
    Table table;
    YesMessages messages;
    table.SetMessages(&messages);
    FormatChars chars;
    OwnMemorySampler own;

    auto step = [&](const char* name, const std::function<bool()>& run) {
        if (!only.empty() && only.find("," + std::string(name) + ",") == std::string::npos &&
            std::strcmp(name, "load") != 0)
            return;
        ResetPeak();
        own.Reset();
        auto t0 = std::chrono::steady_clock::now();
        const double cpu0 = CpuSeconds();
        bool ok = run();
        double s = Seconds(t0);
        const double cpu = CpuSeconds() - cpu0;
        long long peak = StatusBytes("VmHWM:");
        long long mine = std::max(own.Peak(), StatusBytes("RssAnon:"));
        std::printf(
            "step %-12s %8.3f s  peak %8.0f MB %5.2f x file  own %8.0f MB %5.2f x file  cpu %7.3f s%s\n",
            name, s, peak / 1e6, peak / fileBytes, mine / 1e6, mine / fileBytes, cpu, ok ? "" : "  FAILED");
        std::fflush(stdout);
    };
    auto outFile = [&](const char* ext) { return (out / (std::string("scale-bench-out.") + ext)).string(); };
    // The bytes a step wrote (for its rate of output), then its file is deleted.
    auto drop = [&](const char* step, const char* ext) {
        std::error_code ec;
        const auto bytes = std::filesystem::file_size(outFile(ext), ec);
        if (!ec) std::printf("bytes %-12s %llu\n", step, static_cast<unsigned long long>(bytes));
        std::filesystem::remove(outFile(ext));
    };

    step("load", [&] { return LoadFile(table, path, chars) > 0; });
    std::printf("# %s: %d records, %.0f MB\n", path.c_str(), table.RecordCount(), fileBytes / 1e6);
    const int amount = ColumnNamed(table, "Amount");
    const int name = ColumnNamed(table, "Name");
    const int city = ColumnNamed(table, "City");
    if (amount < 0 || name < 0 || city < 0) {
        std::fprintf(stderr, "scale_bench: not a generated table\n");
        return 1;
    }
    step("sort-numeric", [&] {
        SortSpec spec;
        spec.columns[0] = static_cast<int16_t>(amount);
        spec.kinds[0] = kSortNumeric;
        return SortTable(table, spec).sorted;
    });
    step("sort-text", [&] {
        SortSpec spec;
        spec.columns[0] = static_cast<int16_t>(name);
        spec.kinds[0] = kSortGeneric;
        return SortTable(table, spec).sorted;
    });
    HeaderFilterState filter;
    step("filter", [&] {
        table.SetFilterMode(1);
        filter.SetText(city, "l");
        return ApplyHeaderFilter(table, filter, city) == 0;
    });
    std::printf("# filter kept %d records\n", table.RecordCount());
    step("unfilter", [&] {
        filter.SetText(city, "");
        return ApplyHeaderFilter(table, filter, city) == 0;
    });
    step("search", [&] {
        SearchSettings ss;
        ss.text = "zqxj";  // in no field
        ss.anyway = true;
        ss.column = table.ColumnCount();  // all fields
        table.SetFocus(0);
        return FindSearchRow(table, ss) == -1;
    });
    step("write-csv", [&] {
        SaveOptions so;
        so.askDelimiterClash = false;
        return SaveFile(table, outFile("csv"), chars, 0, so) == 0;
    });
    drop("write-csv", "csv");
    ExportJob job(table);
    const struct {
        const char* step;
        const char* ext;
        std::function<bool(const std::string&)> run;
    } exports[] = {
        {"export-html", "html", [&](const std::string& p) { return ExportHTML(job, p); }},
        {"export-xml", "xml", [&](const std::string& p) { return ExportXML(job, p); }},
        {"export-txt", "txt", [&](const std::string& p) { return ExportTXT(job, p); }},
        {"export-dbf", "dbf", [&](const std::string& p) { return ExportDBF(job, p); }},
    };
    for (const auto& e : exports) {
        step(e.step, [&] { return e.run(outFile(e.ext)); });
        drop(e.step, e.ext);
    }
    // The save made the document map its new file, so the steps above read the
    // records in the file's order. The same again right after a sort by another
    // column, the records scattered over the file: "resort", then each export and
    // the save with "-sorted" added to its name (the resort runs whenever one of
    // those is asked for).
    if (only.empty() || only.find("-sorted,") != std::string::npos) {
        only += only.empty() ? "" : "resort,";
        // By Amount, unless the saved file is in that order already.
        const bool byAmount = table.SortColumns()[0] != amount;
        step("resort", [&] {
            SortSpec spec;
            spec.columns[0] = static_cast<int16_t>(byAmount ? amount : name);
            spec.kinds[0] = byAmount ? kSortNumeric : kSortGeneric;
            return SortTable(table, spec).sorted;
        });
        for (const auto& e : exports) {
            const std::string name = std::string(e.step) + "-sorted";
            step(name.c_str(), [&] { return e.run(outFile(e.ext)); });
            drop(name.c_str(), e.ext);
        }
        step("write-csv-sorted", [&] {
            SaveOptions so;
            so.askDelimiterClash = false;
            return SaveFile(table, outFile("csv"), chars, 0, so) == 0;
        });
        drop("write-csv-sorted", "csv");
    }
    return 0;
}
