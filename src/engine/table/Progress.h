#pragma once
// Progress of long operations. The engine counts units of work; the window
// (or a test) only sees the bar move, in tenths of the total.
#include <cstdint>

namespace mirelo {

// What shows the progress: the GUI's progress window, a test recorder.
class IProgressSink {
public:
    virtual ~IProgressSink() = default;
    virtual void Open(int64_t total) = 0;
    virtual void SetPosition(int64_t position) = 0;
    virtual void Close() = 0;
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

    int64_t position() const { return position_; }
    int64_t total() const { return total_; }

private:
    IProgressSink* sink_;
    bool open_ = false;
    int64_t total_ = 0;
    int64_t step_ = 0;
    int64_t accumulator_ = 0;
    int64_t position_ = 0;
};

}  // namespace mirelo
