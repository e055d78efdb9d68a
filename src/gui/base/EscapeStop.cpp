/*
 * Filters the events of the whole application for as long as the object lives, noting Esc and
 * swallowing user input. The running step asks the function from Question, which reaches the noted
 * key through the progress object.
 */
#include "gui/base/EscapeStop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

#include "gui/base/UserInput.h"

EscapeStop::EscapeStop() : progress_(this) {
    QCoreApplication::instance()->installEventFilter(this);
    progress_.Begin(0);
}

EscapeStop::~EscapeStop() {
    progress_.Finish();
    QCoreApplication::instance()->removeEventFilter(this);
}

// The returned function captures this, so it must not be called after the object is gone.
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
    const QEvent::Type t = e->type();
    if ((t == QEvent::KeyPress || t == QEvent::ShortcutOverride) &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
        pressed_ = true;
    // True stops the event here, Esc included; repaints and timers return false and go on to their
    // receivers.
    return IsUserInput(t);
}
