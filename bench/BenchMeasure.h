#pragma once
// What the benchmark programs measure besides their work: wall time and this
// process's memory.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace mirelo::bench {

inline double Seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A line of /proc/self/status in bytes ("VmRSS:" resident, "VmHWM:" peak resident).
inline long long StatusBytes(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    size_t n = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, n, key) == 0) return std::atoll(line.c_str() + n + 1) * 1024;
    return -1;
}

}  // namespace mirelo::bench
