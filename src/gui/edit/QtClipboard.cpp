/*
 * Moves text between the engine and the system clipboard in two forms at once: Unicode text for
 * other programs and the raw bytes under a private format. GetText hands both to the codec when
 * the bytes are present and otherwise encodes the text alone.
 */
#include "gui/edit/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
// The copied bytes themselves, beside their text: a paste in this program takes them
// back whole, even those the encoding cannot show.
const QString kBytesFormat = QStringLiteral("application/x-mirelo-bytes");
}  // namespace

bool QtClipboard::Open() { return QGuiApplication::clipboard() != nullptr; }

int QtClipboard::PutText(std::string_view text) {
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb) return mirelo::kClipboardRefused;
    auto* mime = new QMimeData;
    mime->setText(codec_.Decode(text));
    mime->setData(kBytesFormat, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    // The clipboard takes ownership of mime, so it is not deleted here.
    cb->setMimeData(mime, QClipboard::Clipboard);
    return mirelo::kClipboardOk;
}

bool QtClipboard::GetText(std::string& out) {
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb) return false;
    QString t = cb->text(QClipboard::Clipboard);
    // A null string means there is no text to paste.
    if (t.isNull()) return false;
    const QMimeData* mime = cb->mimeData(QClipboard::Clipboard);
    if (mime && mime->hasFormat(kBytesFormat)) {
        const QByteArray b = mime->data(kBytesFormat);
        out = codec_.EncodeEdited(t, std::string_view(b.constData(), static_cast<size_t>(b.size())));
        return true;
    }
    out = codec_.Encode(t);
    return true;
}
