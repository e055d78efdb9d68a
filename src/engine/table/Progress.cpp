/*
 * Counts work and moves the sink in steps between Begin, which opens it, and Finish, which closes
 * it.
 */
#include "table/Progress.h"

namespace mirelo {

void Progress::Begin(int64_t total) {
    Finish();
    total_ = total < 0 ? 0 : total;
    // A total below 10 gives step 0: the bar then stays at 0 until Finish.
    step_ = total_ / 10;
    accumulator_ = 0;
    position_ = 0;
    open_ = true;
    if (sink_) {
        sink_->Open(total_);
        sink_->SetPosition(0);
    }
}

void Progress::Advance(int64_t n) {
    if (!open_) return;
    accumulator_ += n;
    // With total 100, Advance(25) moves it by 10.
    if (accumulator_ >= step_) {
        accumulator_ = 0;
        position_ += step_;
        if (position_ > total_) position_ = total_;
        if (sink_) sink_->SetPosition(position_);
    }
}

void Progress::Finish() {
    if (!open_) return;
    open_ = false;
    position_ = total_;
    if (sink_) {
        sink_->SetPosition(total_);
        sink_->Close();
    }
}

}  // namespace mirelo
