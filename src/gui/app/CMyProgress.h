#pragma once
// The modeless progress window of long operations; the engine moves it in tenths
// and pumps it while it works, so it repaints and its Cancel button (or Escape)
// can stop the step. While it is open, every other window takes no input.
#include <QObject>
#include <QPointer>
#include <QProgressDialog>

#include "engine/base/Progress.h"

class CMyProgress final : public mirelo::IProgressSink {
public:
    explicit CMyProgress(QWidget* parent) : parent_(parent) {}
    ~CMyProgress() override;
    void Open(int64_t total) override;
    void SetPosition(int64_t position) override;
    void Close() override;
    void Pump() override;
    bool CancelRequested() const override;
    void SetCancellable(bool on) override;
    QProgressDialog* Window() const { return dialog_; }

private:
    // Swallows input for everything but the progress window.
    class InputGate final : public QObject {
    public:
        explicit InputGate(CMyProgress& owner) : owner_(owner) {}
        bool eventFilter(QObject* watched, QEvent* event) override;

    private:
        CMyProgress& owner_;
    };

    QPointer<QWidget> parent_;
    QPointer<QProgressDialog> dialog_;
    InputGate gate_{*this};
    bool gated_ = false;
    bool cancellable_ = true;
    int64_t total_ = 0;
};
