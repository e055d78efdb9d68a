#include "edit/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

bool QtClipboard::Open() { return QGuiApplication::clipboard() != nullptr; }

int QtClipboard::PutText(std::string_view text) {
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb) return mirelo::kClipboardRefused;
    cb->setText(codec_.Decode(text), QClipboard::Clipboard);
    return mirelo::kClipboardOk;
}

bool QtClipboard::GetText(std::string& out) {
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb) return false;
    QString t = cb->text(QClipboard::Clipboard);
    if (t.isNull()) return false;
    out = codec_.Encode(t);
    return true;
}
