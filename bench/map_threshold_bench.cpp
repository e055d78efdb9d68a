// Reading a file into memory against mapping it, by file size: the whole load of
// a generated table (and freeing it again) each way, so that the size from which
// files are mapped (CsvSource::kMapFrom) can be chosen by measurement.
// usage: map_threshold_bench [DIR] [--runs N]
// Prints per size the median time of each way and their ratio (map / read).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchData.h"
#include "engine/table/CsvSource.h"
#include "engine/table/LoadFile.h"

using namespace mirelo;

namespace {

double LoadSeconds(const std::string& path, size_t mapFrom) {
    auto t0 = std::chrono::steady_clock::now();
    {
        Table table;
        ReadOptions options;
        options.mapFrom = mapFrom;
        if (LoadFile(table, path, FormatChars{}, options) <= 0) std::exit(1);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path dir = std::filesystem::temp_directory_path();
    int runs = 21;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            dir = argv[i];
    }
    std::printf("%10s %12s %12s %8s\n", "bytes", "read ms", "map ms", "map/read");
    for (size_t size = size_t{64} << 10; size <= size_t{16} << 20; size *= 2) {
        const std::string path = (dir / ("map-threshold-" + std::to_string(size) + ".csv")).string();
        // About 124 bytes a generated row.
        if (mirelo::bench::WriteTableFile(path, std::max<size_t>(1, size / 124), 1, false) < 0) return 1;
        std::vector<double> read, map;
        for (int r = 0; r < runs; ++r) {
            // Alternating, so that a change of the machine's load meets both ways.
            read.push_back(LoadSeconds(path, SIZE_MAX));
            map.push_back(LoadSeconds(path, 1));
        }
        const double a = Median(read), b = Median(map);
        std::printf("%10zu %12.3f %12.3f %8.2f\n", static_cast<size_t>(std::filesystem::file_size(path)),
                    a * 1e3, b * 1e3, b / a);
        std::filesystem::remove(path);
    }
    std::printf("# mapped from %zu bytes on (CsvSource::kMapFrom)\n", CsvSource::kMapFrom);
    return 0;
}
