#pragma once
// A label that looks and acts like a link: blue, underlined, a pointing hand; a click
// opens the address with the desktop's handler, or copies it when that fails.
#include <QLabel>
#include <functional>

class CHyperLink : public QLabel {
    Q_OBJECT
public:
    // Opens the address and reports, at once or later, whether that worked.
    using Opener = std::function<void(const QUrl& url, std::function<void(bool opened)> done)>;

    explicit CHyperLink(const QString& address, QWidget* parent = nullptr);
    // How the address is opened; the default runs the desktop's opener (tests replace it).
    void SetOpener(Opener opener) { opener_ = std::move(opener); }
    // The default: xdg-open, whose exit status says whether a handler took the address
    // (QDesktopServices only says it could start it); QDesktopServices without it.
    static void OpenWithDesktop(const QUrl& url, std::function<void(bool opened)> done);

signals:
    void Opened(const QString& address);
    void Copied(const QString& address);

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    Opener opener_;
};
