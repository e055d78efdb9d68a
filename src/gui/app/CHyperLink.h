#pragma once
// A label that looks and acts like a link: blue, underlined, a pointing hand; a click
// opens the address with the desktop's handler, or copies it when there is none.
#include <QLabel>
#include <functional>

class CHyperLink : public QLabel {
    Q_OBJECT
public:
    explicit CHyperLink(const QString& address, QWidget* parent = nullptr);
    // How the address is opened; the default asks QDesktopServices (tests replace it).
    void SetOpener(std::function<bool(const QUrl&)> opener) { opener_ = std::move(opener); }

signals:
    void Copied(const QString& address);

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    std::function<bool(const QUrl&)> opener_;
};
