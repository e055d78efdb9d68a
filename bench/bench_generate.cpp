// Writes a generated table to a file and reports how fast the generator runs.
// usage: bench_generate ROWS FILE [--quoted] [--seed N]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BenchData.h"

// Takes the row count and the path by position, then the options, and passes them to
// WriteTableFile in one timed call. Exit status is 2 for too few arguments or an unknown option, 1
// when the write fails.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_generate ROWS FILE [--quoted] [--seed N]\n");
        return 2;
    }
    size_t rows = std::strtoull(argv[1], nullptr, 10);
    std::string path = argv[2];
    bool quoted = false;
    uint64_t seed = 1;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quoted") == 0)
            quoted = true;
        else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else {
            // A --seed with no value after it ends up here too.
            std::fprintf(stderr, "bench_generate: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    // The timed span covers opening, generating, writing and closing, so the rate depends on the
    // disk as well.
    auto t0 = std::chrono::steady_clock::now();
    int64_t bytes = mirelo::bench::WriteTableFile(path, rows, seed, quoted);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (bytes < 0) {
        std::fprintf(stderr, "bench_generate: cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("%s: %zu rows, %lld bytes in %.3f s (%.0f MB/s)\n", path.c_str(), rows,
                static_cast<long long>(bytes), s, bytes / 1e6 / s);
    return 0;
}
