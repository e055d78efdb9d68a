/*
 * Runs the work on one worker thread while the calling thread keeps the event loop turning and
 * polls the worker's counters. Progress and cancel pass through the shared ScanControl, and Run
 * returns only after the worker has been joined.
 */
#include "gui/search/ScanWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/base/Strings.h"

using namespace mirelo;

namespace {
constexpr int kScale = 1000;
bool gScanRunning = false;
}  // namespace

bool ScanWindow::Run(int64_t total, const ScanWork& work) {
    if (gScanRunning) return false;
    // processEvents below can lead back into Run, which this flag then turns away.
    gScanRunning = true;
    ScanControl control;
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        work(control);
        finished.store(true, std::memory_order_release);
    });
    {
        QProgressDialog window(parent_);
        window.setWindowTitle(QString::fromUtf8(Str(S_PROGRESS_CAPTION)));
        window.setCancelButtonText(QStringLiteral("Cancel"));
        window.setWindowModality(Qt::ApplicationModal);
        window.setMinimumDuration(300);  // a quick scan shows no window
        // Otherwise reaching the maximum would reset and hide the window while the worker is still
        // finishing.
        window.setAutoClose(false);
        window.setAutoReset(false);
        window.setRange(0, kScale);
        window.setValue(0);
        const int64_t whole = total > 0 ? total : 1;
        while (!finished.load(std::memory_order_acquire)) {
            const int64_t done = std::min(control.examined.load(std::memory_order_relaxed), whole);
            // Scaled because the bar takes int values: 500 of 2000 records gives 250 of 1000.
            window.setValue(static_cast<int>(done * kScale / whole));
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            // Only a request: the loop goes on until the work has returned.
            if (window.wasCanceled()) control.cancelled = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    worker.join();
    gScanRunning = false;
    return !control.cancelled;
}
