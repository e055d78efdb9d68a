// Loads a delimited file and saves it again, reporting MB/s, records/s and memory.
// usage: bench_load_save FILE [--threads N] [--quote C] [--runs N] [--no-save]
// The file should be in the page cache (the script reads it once before).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "BenchMeasure.h"
#include "engine/table/LoadFile.h"
#include "engine/table/SaveFile.h"

using namespace mirelo;

using namespace mirelo::bench;

namespace {}  // namespace

// Loads the file several times into one Table and keeps the fastest time, then saves that table
// beside the input, first without and then with fsync. The quote character goes to both LoadFile
// and SaveFile, the thread count only to the load. A failed load or save ends the program with
// status 1, a missing file name or an unknown option with 2.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: bench_load_save FILE [--threads N] [--quote C] [--runs N] [--no-save]\n");
        return 2;
    }
    std::string path = argv[1];
    ReadOptions ro;
    FormatChars chars;
    int runs = 3;
    bool save = true;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--threads") && i + 1 < argc)
            ro.threads = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--quote") && i + 1 < argc)
            chars.quote = argv[++i][0];
        else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--no-save"))
            save = false;
        else {
            std::fprintf(stderr, "bench_load_save: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    // Taken before the Table exists, so that the later difference leaves out what the process
    // already held.
    long long rssBefore = StatusBytes("VmRSS:");
    double best = 1e30;
    long long fileBytes = 0;
    int records = 0;
    Table table;
    for (int r = 0; r < runs; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        int cols = LoadFile(table, path, chars, ro);
        double s = Seconds(t0);
        if (cols <= 0) return 1;
        if (s < best) best = s;
        records = table.RecordCount();
    }
    for (const auto& keep : table.Storage()) (void)keep;
    {
        // Opening at the end makes tellg return the file's size.
        std::ifstream f(path, std::ios::binary | std::ios::ate);
        fileBytes = static_cast<long long>(f.tellg());
    }
    long long rss = StatusBytes("VmRSS:") - rssBefore;
    // Memory after load is growth over the starting value, while the peak is that of the whole
    // process. For a file of 200,000,000 bytes, a best of 0.5 s prints 400 MB/s and a growth of
    // 300,000,000 bytes prints 1.50 x file.
    std::printf(
        "load  %s: %lld bytes, %d records, threads %s: best %.3f s, %.0f MB/s, %.2f M records/s, "
        "memory after load %.0f MB (%.2f x file), peak %.0f MB\n",
        path.c_str(), fileBytes, records, ro.threads ? std::to_string(ro.threads).c_str() : "all", best,
        fileBytes / 1e6 / best, records / 1e6 / best, rss / 1e6, double(rss) / double(fileBytes),
        StatusBytes("VmHWM:") / 1e6);
    if (!save) return 0;
    std::string out = path + ".saved";
    for (int sync = 0; sync < 2; ++sync) {
        SaveOptions so;
        so.sync = sync == 1;
        // Starts over for each mode, so a fast save without fsync cannot stand in for one with it.
        double bestSave = 1e30;
        for (int r = 0; r < runs; ++r) {
            auto t0 = std::chrono::steady_clock::now();
            if (SaveFile(table, out, chars, table.SaveFormat(), so) != 0) return 1;
            double s = Seconds(t0);
            if (s < bestSave) bestSave = s;
        }
        // MB/s here counts the bytes of the input file, not of the saved one.
        std::printf("save  %s (%s): best %.3f s, %.0f MB/s, %.2f M records/s\n", out.c_str(),
                    so.sync ? "with fsync" : "without fsync", bestSave, fileBytes / 1e6 / bestSave,
                    records / 1e6 / bestSave);
    }
    std::remove(out.c_str());
    return 0;
}
