#pragma once
// Keeps every window at least as wide as its caption needs, so that the window
// manager does not cut the title ("Appen…ecords") of a small dialog or message box.
#include <QObject>

class QString;
class QWidget;

// The width a window needs to show `title` whole beside the window manager's icon
// and buttons.
int CaptionWidth(const QString& title);
// Widens `window` to CaptionWidth of its title when it is narrower.
void FitCaption(QWidget& window);

class CaptionFit : public QObject {
public:
    // Watches every window of the program from now on (once, however often called).
    static void Install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
