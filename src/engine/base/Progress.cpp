/*
 * Turns counted work into bar steps and keeps the window alive meanwhile. Begin registers a
 * progress as its thread's current one and Finish takes it back; Advance and waiting threads go
 * through Cancelled, which pumps at intervals. RunAsideImpl moves work to another thread and
 * relays the cancel through an atomic flag.
 */
#include "engine/base/Progress.h"

#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>

namespace mirelo {

namespace {

thread_local Progress* t_current = nullptr;

int64_t NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The progress a step aside sees: no window of its own, the user's cancel
// handed over by the thread that keeps the real window alive.
class RelaySink final : public IProgressSink {
public:
    void Open(int64_t) override {}
    void SetPosition(int64_t) override {}
    void Close() override {}
    bool CancelRequested() const override { return cancel.load(std::memory_order_relaxed); }
    std::atomic<bool> cancel{false};
};

}  // namespace

void RunAsideImpl(Progress& progress, const std::function<void()>& work) {
    RelaySink sink;
    WorkersLeft left(1);
    std::exception_ptr error;
    std::thread worker;
    try {
        worker = std::thread([&] {
            Progress relay(&sink);
            // Makes the relay this thread's current progress, so polls inside `work` reach the
            // flag.
            relay.Begin(0);
            try {
                work();
            } catch (...) {
                // An exception leaving a thread's function would end the program, so it is carried
                // across the join.
                error = std::current_exception();
            }
            relay.Finish();
            left.Done();
        });
    } catch (const std::system_error&) {
        work();  // no thread to be had: as before, on this one
        return;
    }
    left.Wait([&] {
        if (progress.Cancelled()) sink.cancel.store(true, std::memory_order_relaxed);
    });
    worker.join();
    if (error) std::rethrow_exception(error);
}

int64_t& PumpEveryMicros() {
    static int64_t every = 30000;
    return every;
}

Progress* CurrentProgress() { return t_current; }

PumpPause::PumpPause() : paused_(t_current) { t_current = nullptr; }
PumpPause::~PumpPause() { t_current = paused_; }

void Progress::Begin(int64_t total) {
    Finish();
    total_ = total < 0 ? 0 : total;
    step_ = total_ / 10;
    accumulator_ = 0;
    position_ = 0;
    open_ = true;
    lastPump_ = NowMicros();
    // A nested progress leaves the outer one current.
    if (sink_ && !t_current) t_current = this;
    if (sink_) {
        sink_->Open(total_);
        sink_->SetPosition(0);
    }
}

void Progress::Advance(int64_t n) {
    if (!open_) return;
    accumulator_ += n;
    // With total 100, Advance(25) moves the bar from 0 to 10 and drops 15; a total below 10 gives
    // step 0, and the bar stays at 0 until Finish.
    if (accumulator_ >= step_) {
        accumulator_ = 0;
        position_ += step_;
        if (position_ > total_) position_ = total_;
        if (sink_) sink_->SetPosition(position_);
    }
    Cancelled();
}

bool Progress::Cancelled() {
    if (!open_ || !sink_) return false;
    const int64_t now = NowMicros();
    if (now - lastPump_ >= PumpEveryMicros()) {
        // Set before Pump, so the time spent pumping counts towards the next interval.
        lastPump_ = now;
        sink_->Pump();
    }
    return sink_->CancelRequested();
}

void Progress::Finish() {
    if (!open_) return;
    open_ = false;
    if (t_current == this) t_current = nullptr;
    position_ = total_;
    if (sink_) {
        sink_->SetPosition(total_);
        sink_->Close();
    }
}

}  // namespace mirelo
