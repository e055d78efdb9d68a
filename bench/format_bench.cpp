// Format detection and the load of quoted files whose fields hold line breaks.
// usage: format_bench DIR [--rows N]
// Writes two deterministic files into DIR (comma + quote with a line break in 1%
// of the fields, and the same table unquoted with ';'), then reports the cost of
// detecting each file's format, the load speed on every core and on one, and the
// time of a save without edits (records written as their original bytes).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "BenchMeasure.h"
#include "engine/table/DetectFormat.h"
#include "engine/table/LoadFile.h"
#include "engine/table/SaveFile.h"

using namespace mirelo;
using namespace mirelo::bench;

namespace {

// Six fields a row; with `quoted`, names are quoted and hold the delimiter, notes
// are quoted with doubled quotes, and one field in a hundred holds a line break.
std::string Generate(size_t rows, bool quoted) {
    std::string s = quoted ? "id,name,city,amount,note,code\n" : "id;name;city;amount;note;code\n";
    s.reserve(rows * 64);
    uint64_t x = 88172645463325252ull;
    auto next = [&] {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x;
    };
    char buf[256];
    for (size_t i = 0; i < rows; ++i) {
        uint64_t r = next();
        if (quoted) {
            bool br = r % 100 < 6;  // 6 of 6x100 fields: 1%
            std::snprintf(buf, sizeof buf, "%zu,\"Name %zu, Jr.\",City%zu,%zu.%02zu,\"%s %zu\",C%05zu\n", i,
                          i, static_cast<size_t>(r % 977), static_cast<size_t>(r % 10000),
                          static_cast<size_t>(r % 100), br ? "line one\nline two" : "said \"\"so\"\"", i,
                          static_cast<size_t>(r % 99991));
        } else {
            std::snprintf(buf, sizeof buf, "%zu;Name %zu Jr.;City%zu;%zu.%02zu;said so %zu;C%05zu\n", i, i,
                          static_cast<size_t>(r % 977), static_cast<size_t>(r % 10000),
                          static_cast<size_t>(r % 100), i, static_cast<size_t>(r % 99991));
        }
        s += buf;
    }
    return s;
}

void Report(const std::string& path, const std::string& bytes) {
    // Detection: the text form and the characters, as an open does them.
    const int kRuns = 200;
    auto t0 = std::chrono::steady_clock::now();
    FileFormat f;
    for (int i = 0; i < kRuns; ++i) {
        f = FileFormat{};
        DetectTextForm(bytes, f);
        f.chars = DetectFormatChars(bytes, FormatChars{}).chars;
    }
    double detect = Seconds(t0) / kRuns;
    std::printf("%s: %.1f MB, detection %.3f ms (delimiter '%c', quote '%c')\n", path.c_str(),
                bytes.size() / 1e6, detect * 1e3, f.chars.delimiter == '\t' ? 'T' : f.chars.delimiter,
                f.chars.quote ? f.chars.quote : '-');
    for (unsigned threads : {0u, 1u}) {
        double best = 1e30;
        Table t;
        for (int r = 0; r < 3; ++r) {
            ReadOptions o;
            o.threads = threads;
            o.detect = true;
            auto s0 = std::chrono::steady_clock::now();
            if (LoadFile(t, path, FormatChars{}, o) <= 0) std::exit(1);
            best = std::min(best, Seconds(s0));
        }
        std::printf("  load %s: %.3f s, %.2f GB/s, %d records\n", threads ? "1 thread " : "all cores", best,
                    bytes.size() / best / 1e9, t.RecordCount());
        if (threads == 0) {
            SaveOptions so;
            so.sync = false;
            auto s0 = std::chrono::steady_clock::now();
            std::string out = path + ".out";
            if (SaveFile(t, out, t.fileFormat.chars, t.SaveFormat(), so) != 0) std::exit(1);
            double s = Seconds(s0);
            std::ifstream a(path, std::ios::binary), b(out, std::ios::binary);
            std::string x((std::istreambuf_iterator<char>(a)), {}),
                y((std::istreambuf_iterator<char>(b)), {});
            std::printf("  unedited save: %.3f s, %s\n", s, x == y ? "byte-identical" : "DIFFERENT");
            std::remove(out.c_str());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: format_bench DIR [--rows N]\n");
        return 2;
    }
    std::string dir = argv[1];
    size_t rows = 1000000;
    for (int i = 2; i < argc; ++i)
        if (!std::strcmp(argv[i], "--rows") && i + 1 < argc)
            rows = static_cast<size_t>(std::atoll(argv[++i]));
    for (bool quoted : {true, false}) {
        std::string path = dir + (quoted ? "/formats-quoted.csv" : "/formats-plain.csv");
        std::string bytes = Generate(rows, quoted);
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        Report(path, bytes);
    }
    return 0;
}
