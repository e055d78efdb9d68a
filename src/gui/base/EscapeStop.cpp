#include "gui/base/EscapeStop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

EscapeStop::EscapeStop() : progress_(this) {
    QCoreApplication::instance()->installEventFilter(this);
    progress_.Begin(0);
}

EscapeStop::~EscapeStop() {
    progress_.Finish();
    QCoreApplication::instance()->removeEventFilter(this);
}

std::function<bool()> EscapeStop::Question() {
    // The first time at once: an Esc already on its way stops before much is done.
    return [this, first = true]() mutable {
        if (first) {
            first = false;
            Pump();
        }
        return progress_.Cancelled();
    };
}

void EscapeStop::Pump() { QCoreApplication::processEvents(); }

bool EscapeStop::eventFilter(QObject*, QEvent* e) {
    switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) pressed_ = true;
            return true;
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Close:
            return true;
        default:
            return false;
    }
}
