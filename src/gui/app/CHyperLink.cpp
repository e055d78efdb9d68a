#include "gui/app/CHyperLink.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

CHyperLink::CHyperLink(const QString& address, QWidget* parent) : QLabel(address, parent) {
    setObjectName(QStringLiteral("link1064"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    // Pure blue whatever the dialog's palette says.
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(p);
    setCursor(Qt::PointingHandCursor);
    opener_ = [](const QUrl& u) { return QDesktopServices::openUrl(u); };
}

void CHyperLink::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        const QString address = text();
        QUrl url(address, QUrl::StrictMode);
        // Only web and mail addresses are handed to the desktop: the text is ours, but
        // a link never starts a program.
        bool safe = url.isValid() &&
                    (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http") ||
                     url.scheme() == QLatin1String("mailto"));
        if (!safe || !opener_ || !opener_(url)) {
            QApplication::clipboard()->setText(address);
            emit Copied(address);
        }
    }
    QLabel::mousePressEvent(e);
}
