#include "gui/app/CMyProgress.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QWindow>

#include "engine/base/Strings.h"
#include "gui/base/UserInput.h"

namespace {
// The bar works in thousandths so a 10M-row total fits an int.
constexpr int kScale = 1000;

}  // namespace

CMyProgress::~CMyProgress() {
    if (gated_) qApp->removeEventFilter(&gate_);
    delete dialog_;
}

bool CMyProgress::InputGate::eventFilter(QObject* watched, QEvent* event) {
    QProgressDialog* d = owner_.dialog_;
    // While the step puts its result in place, neither Escape nor closing the window cancels.
    if (d && !owner_.cancellable_) {
        if (event->type() == QEvent::Close && (watched == d || watched == d->windowHandle())) {
            event->ignore();
            return true;
        }
        // Escape reaches the window's cancel as a shortcut of its own.
        if (event->type() == QEvent::Shortcut && watched->parent() == d) return true;
    }
    if (!IsUserInput(event->type())) return false;
    if (!d) return false;
    // A message the step shows meanwhile (a warning while loading) must be answered:
    // the window in front of the progress window takes its input as usual.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != d) {
        if (auto* window = qobject_cast<QWindow*>(watched); window && window == modal->windowHandle())
            return false;
        if (auto* widget = qobject_cast<QWidget*>(watched);
            widget && (widget == modal || modal->isAncestorOf(widget)))
            return false;
    }
    if (auto* window = qobject_cast<QWindow*>(watched)) return window != d->windowHandle();
    if (auto* widget = qobject_cast<QWidget*>(watched)) return widget != d && !d->isAncestorOf(widget);
    return false;
}

void CMyProgress::Open(int64_t total) {
    total_ = total > 0 ? total : 1;
    if (!dialog_) {
        dialog_ = new QProgressDialog(parent_);
        dialog_->setWindowTitle(QString::fromUtf8(mirelo::Str(mirelo::S_PROGRESS_CAPTION)));
        dialog_->setCancelButtonText(QStringLiteral("Cancel"));
        dialog_->setWindowModality(Qt::NonModal);
        dialog_->setMinimumDuration(0);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->setRange(0, kScale);
    }
    dialog_->reset();  // clears a cancel of the step before
    SetCancellable(true);
    // A step that cannot count its work (a sort) shows a busy bar.
    dialog_->setRange(0, total > 0 ? kScale : 0);
    dialog_->setValue(0);
    dialog_->show();
    if (!gated_) {
        qApp->installEventFilter(&gate_);
        gated_ = true;
    }
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CMyProgress::SetPosition(int64_t position) {
    if (!dialog_) return;
    int64_t p = position < 0 ? 0 : (position > total_ ? total_ : position);
    dialog_->setValue(static_cast<int>(p * kScale / total_));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CMyProgress::Pump() {
    // Input reaches only this window (the gate); no new client is taken meanwhile.
    // After Cancel the window is gone, but the step runs on until it sees that:
    // the frame still repaints meanwhile.
    if (dialog_ && gated_) QApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
}

bool CMyProgress::CancelRequested() const { return dialog_ && dialog_->wasCanceled(); }

void CMyProgress::SetCancellable(bool on) {
    cancellable_ = on;
    if (!dialog_) return;
    if (auto* button = dialog_->findChild<QPushButton*>()) button->setEnabled(on);
}

void CMyProgress::Close() {
    if (gated_) {
        qApp->removeEventFilter(&gate_);
        gated_ = false;
    }
    if (dialog_) dialog_->hide();
}
