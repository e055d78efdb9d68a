#pragma once
// While values are gathered for a list: the windows keep repainting, the Esc key
// asks to stop, and no other input gets through. It counts as a running step, so
// nothing else (the check for files changed on disk) starts meanwhile.
#include <QObject>
#include <functional>

#include "engine/base/Progress.h"

class EscapeStop : public QObject, public mirelo::IProgressSink {
public:
    EscapeStop();
    ~EscapeStop() override;
    EscapeStop(const EscapeStop&) = delete;
    EscapeStop& operator=(const EscapeStop&) = delete;

    // For the engine's stop question (asked on this thread): pumps the events now
    // and then and tells whether Esc was pressed.
    std::function<bool()> Question();
    bool Pressed() const { return pressed_; }

    void Open(int64_t) override {}
    void SetPosition(int64_t) override {}
    void Close() override {}
    void Pump() override;
    bool CancelRequested() const override { return pressed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool pressed_ = false;
    mirelo::Progress progress_;
};
