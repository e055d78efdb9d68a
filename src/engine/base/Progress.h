#pragma once
// Progress of long operations. The engine counts units of work; the window
// (or a test) only sees the bar move, in tenths of the total.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace mirelo {

// What shows the progress: the GUI's progress window, a test recorder.
class IProgressSink {
public:
    virtual ~IProgressSink() = default;
    virtual void Open(int64_t total) = 0;
    virtual void SetPosition(int64_t position) = 0;
    virtual void Close() = 0;
    // Keeps the window alive while a long step runs: repaints it and lets its
    // Cancel button be pressed. Called from the thread that opened it.
    virtual void Pump() {}
    // Whether the user asked to cancel the running step.
    virtual bool CancelRequested() const { return false; }
    // Off while a step puts its result in place and can no longer stop: the
    // window then offers no Cancel. Opening the window turns it back on.
    virtual void SetCancellable(bool) {}
};

// The stepping rule: the bar moves by total/10 each time that much work has
// accumulated; the excess of a step is dropped; Finish sets the bar full.
class Progress {
public:
    explicit Progress(IProgressSink* sink) : sink_(sink) {}
    ~Progress() { Finish(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void Begin(int64_t total);
    void Advance(int64_t n);
    void Finish();
    // Pumps the sink (at most every few hundredths of a second) and tells whether
    // the user asked to cancel. Advance pumps too.
    bool Cancelled();
    void SetCancellable(bool on) {
        if (open_ && sink_) sink_->SetCancellable(on);
    }
    bool Open() const { return open_; }
    // Open with a window to keep alive.
    bool Shown() const { return open_ && sink_; }

    int64_t position() const { return position_; }
    int64_t total() const { return total_; }

private:
    IProgressSink* sink_;
    bool open_ = false;
    int64_t total_ = 0;
    int64_t step_ = 0;
    int64_t accumulator_ = 0;
    int64_t position_ = 0;
    int64_t lastPump_ = 0;  // steady clock, microseconds
};

// How often a step pumps the window, in microseconds (tests set 0: at every chance).
int64_t& PumpEveryMicros();

// The progress of the step that runs on this thread, while one is open: code
// deep inside a step (the sort's thread pool) pumps it while it waits, and
// polls it for a cancel.
Progress* CurrentProgress();

// For its lifetime CurrentProgress() answers null on this thread: a pass that
// must not let the window's events in (they would read what it changes) runs
// its threads without pumping.
class PumpPause {
public:
    PumpPause();
    ~PumpPause();
    PumpPause(const PumpPause&) = delete;
    PumpPause& operator=(const PumpPause&) = delete;

private:
    Progress* paused_;
};

// The workers of a step still running, for the thread that keeps the window alive
// meanwhile: it ticks (pumps the window) every few milliseconds and wakes as soon
// as the last worker is done, not at its next tick.
class WorkersLeft {
public:
    explicit WorkersLeft(unsigned count) : left_(count) {}
    void Done() {
        std::lock_guard<std::mutex> lock(m_);
        if (--left_ == 0) cv_.notify_all();
    }
    template <class Tick>
    void Wait(Tick&& tick) {
        std::unique_lock<std::mutex> lock(m_);
        while (left_ != 0) {
            lock.unlock();
            tick();
            lock.lock();
            cv_.wait_for(lock, std::chrono::milliseconds(2), [this] { return left_ == 0; });
        }
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    unsigned left_;
};

// Runs `work` on a thread of its own while this thread keeps the window of
// `progress` alive: a step with long serial parts would otherwise hold the
// window still (no repaint, Cancel seen only after them). Inside `work`,
// CurrentProgress() answers with the user's cancel. `work` must leave alone what
// the window's events touch; what it throws is thrown here.
void RunAsideImpl(Progress& progress, const std::function<void()>& work);

template <class F>
auto RunAside(Progress& progress, F&& work) -> decltype(work()) {
    using R = decltype(work());
    if (!progress.Shown()) return work();
    if constexpr (std::is_void_v<R>) {
        RunAsideImpl(progress, [&] { work(); });
    } else {
        std::optional<R> result;
        RunAsideImpl(progress, [&] { result.emplace(work()); });
        return std::move(*result);
    }
}

}  // namespace mirelo
