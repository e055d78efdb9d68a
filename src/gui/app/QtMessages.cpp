/*
 * Turns the engine's message requests into Qt widgets. Message() maps the engine's icon, buttons
 * and default to a QMessageBox, blocks until the user answers, and maps the result back. Note()
 * asks nothing and writes to a main window's status bar. Both start from parent_, which becomes
 * null by itself when that widget is destroyed, and each then has its own fallback.
 */
#include "gui/app/QtMessages.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>

#include "engine/base/Strings.h"

using mirelo::MsgAnswer;
using mirelo::MsgButtons;
using mirelo::MsgIcon;

namespace {

QMessageBox::StandardButton ToButton(MsgAnswer a) {
    switch (a) {
        case MsgAnswer::Ok:
            return QMessageBox::Ok;
        case MsgAnswer::Cancel:
            return QMessageBox::Cancel;
        case MsgAnswer::Yes:
            return QMessageBox::Yes;
        case MsgAnswer::No:
            return QMessageBox::No;
    }
    // Reached only by a value outside the enum.
    return QMessageBox::Ok;
}

}  // namespace

MsgAnswer QtMessages::Message(std::string_view text, std::string_view caption, MsgIcon icon,
                              MsgButtons buttons, MsgAnswer defaultButton) {
    // With no parent left, the box goes over whichever window is active.
    QMessageBox box(parent_ ? parent_.data() : QApplication::activeWindow());
    // A string_view need not end in a zero byte, so the length is passed along.
    box.setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    box.setWindowTitle(caption.empty()
                           ? QString::fromUtf8(mirelo::Str(mirelo::S_APP_NAME))
                           : QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    switch (icon) {
        case MsgIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
    }
    switch (buttons) {
        case MsgButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MsgButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case MsgButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case MsgButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    // Must follow setStandardButtons(): Qt ignores a default button that is not in the box yet.
    box.setDefaultButton(ToButton(defaultButton));
    switch (box.exec()) {
        case QMessageBox::Ok:
            return MsgAnswer::Ok;
        case QMessageBox::Yes:
            return MsgAnswer::Yes;
        case QMessageBox::No:
            return MsgAnswer::No;
        case QMessageBox::Cancel:
            return MsgAnswer::Cancel;
        default:
            // Closed with Escape or the close box: the cancelling answer of the set.
            if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
            // A Yes/No question has no Cancel, so the caller gets No, an answer it offered.
            if (buttons == MsgButtons::YesNo) return MsgAnswer::No;
            return MsgAnswer::Cancel;
    }
}

void QtMessages::Note(std::string_view text) {
    // The parent may be a widget deep inside the frame; window() climbs to its top-level window.
    QMainWindow* frame = parent_ ? qobject_cast<QMainWindow*>(parent_->window()) : nullptr;
    // Otherwise the first main window found serves; if there is none, the note is dropped.
    if (!frame)
        for (QWidget* w : QApplication::topLevelWidgets())
            if ((frame = qobject_cast<QMainWindow*>(w))) break;
    if (frame)
        frame->statusBar()->showMessage(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}
