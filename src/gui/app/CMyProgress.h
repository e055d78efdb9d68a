#pragma once
// The modeless progress window of long operations; the engine moves it in tenths.
#include <QPointer>
#include <QProgressDialog>

#include "table/Progress.h"

class CMyProgress final : public mirelo::IProgressSink {
public:
    explicit CMyProgress(QWidget* parent) : parent_(parent) {}
    ~CMyProgress() override;
    void Open(int64_t total) override;
    void SetPosition(int64_t position) override;
    void Close() override;
    QProgressDialog* Window() const { return dialog_; }

private:
    QPointer<QWidget> parent_;
    QPointer<QProgressDialog> dialog_;
    int64_t total_ = 0;
};
