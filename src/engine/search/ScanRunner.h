#pragma once
// Scans that may take long (a search or a filter over a large table, a slow regular
// expression) can be watched and stopped: the engine hands the reading part of the
// scan to an IScanRunner, which runs it to its end or until the user cancels. The
// work only reads the table; every change is made afterwards, on the calling
// thread, and only when the scan was not cancelled, so Cancel leaves the table as
// it was.
#include <atomic>
#include <cstdint>
#include <functional>

namespace mirelo {

// Shared by the scan's threads and the runner.
struct ScanControl {
    std::atomic<bool> cancelled{false};
    std::atomic<int64_t> examined{0};  // units of work done (records), for the bar
    // Called by the work now and then: counts `n` more units; true when it should stop.
    bool Step(int64_t n) {
        examined.fetch_add(n, std::memory_order_relaxed);
        return cancelled.load(std::memory_order_relaxed);
    }
    bool Stopped() const { return cancelled.load(std::memory_order_relaxed); }
};

using ScanWork = std::function<void(ScanControl&)>;

class IScanRunner {
public:
    virtual ~IScanRunner() = default;
    // Runs `work` over `total` units; false when the user cancelled it.
    virtual bool Run(int64_t total, const ScanWork& work) = 0;
};

// Scans smaller than this are not worth a window.
constexpr int64_t kWatchedScanRecords = 200000;

// `work` through the runner, or here without one (or for a small scan).
inline bool RunScan(IScanRunner* runner, int64_t total, const ScanWork& work) {
    if (runner && total >= kWatchedScanRecords) return runner->Run(total, work);
    ScanControl control;
    work(control);
    return true;
}

}  // namespace mirelo
