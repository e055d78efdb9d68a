#include "gui/app/CHyperLink.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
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
    opener_ = &CHyperLink::OpenWithDesktop;
}

void CHyperLink::OpenWithDesktop(const QUrl& url, std::function<void(bool opened)> done) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        done(QDesktopServices::openUrl(url));
        return;
    }
    // It may run as long as the browser it started: it belongs to the application,
    // not to the dialog, and reports whenever it ends.
    auto* process = new QProcess(qApp);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process,
                     [process, done](int code, QProcess::ExitStatus st) {
                         done(st == QProcess::NormalExit && code == 0);
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, done](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart) return;
        done(false);
        process->deleteLater();
    });
    // Left running when the program ends: deleting it would kill what it started.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, process,
                     [process] { process->setParent(nullptr); });
    process->start(opener, {url.toString(QUrl::FullyEncoded)});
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
        QPointer<CHyperLink> self(this);
        auto done = [self, address](bool opened) {
            // Copied even when the About box has closed meanwhile: the address is still wanted.
            if (!opened) QApplication::clipboard()->setText(address);
            if (!self) return;
            if (opened)
                emit self->Opened(address);
            else
                emit self->Copied(address);
        };
        if (safe && opener_)
            opener_(url, done);
        else
            done(false);
    }
    QLabel::mousePressEvent(e);
}
