#include "app/CMyProgress.h"

#include <QApplication>

#include "app/Strings.h"

namespace {
// The bar works in thousandths so a 10M-row total fits an int.
constexpr int kScale = 1000;
}

CMyProgress::~CMyProgress() { delete dialog_; }

void CMyProgress::Open(int64_t total) {
    total_ = total > 0 ? total : 1;
    if (!dialog_) {
        dialog_ = new QProgressDialog(parent_);
        dialog_->setWindowTitle(QString::fromUtf8(mirelo::Str(mirelo::S_PROGRESS_CAPTION)));
        dialog_->setCancelButton(nullptr);
        dialog_->setWindowModality(Qt::NonModal);
        dialog_->setMinimumDuration(0);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->setRange(0, kScale);
    }
    dialog_->setValue(0);
    dialog_->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CMyProgress::SetPosition(int64_t position) {
    if (!dialog_) return;
    int64_t p = position < 0 ? 0 : (position > total_ ? total_ : position);
    dialog_->setValue(static_cast<int>(p * kScale / total_));
    // Called at most ten times per operation: painting here keeps the bar alive.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CMyProgress::Close() {
    if (dialog_) dialog_->hide();
}
