#include "gui/app/CaptionFit.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QWidget>

namespace {
// The window manager's icon, three buttons and the margins around the title, a
// little more than common themes take.
constexpr int kDecoration = 130;
const char* const kFitted = "mireloCaptionFitted";
}  // namespace

int CaptionWidth(const QString& title) {
    if (title.isEmpty()) return 0;
    // Title bars commonly draw their text bold.
    QFont f = QApplication::font();
    f.setBold(true);
    return QFontMetrics(f).horizontalAdvance(title) + kDecoration;
}

void FitCaption(QWidget& window) {
    const int need = CaptionWidth(window.windowTitle());
    if (auto* box = qobject_cast<QMessageBox*>(&window)) {
        // A message box sets its own fixed size when shown, from its layout: a strut
        // in the layout widens it.
        auto* grid = qobject_cast<QGridLayout*>(box->layout());
        if (!grid || box->property(kFitted).toBool()) return;
        box->setProperty(kFitted, true);
        grid->addItem(new QSpacerItem(need - 2 * grid->contentsMargins().left(), 0, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
        return;
    }
    if (window.width() >= need) return;
    if (window.maximumWidth() < need) window.setMaximumWidth(need);
    window.setMinimumWidth(std::max(window.minimumWidth(), need));
    window.resize(need, window.height());
}

void CaptionFit::Install() {
    static CaptionFit* fit = nullptr;
    if (fit || !qApp) return;
    fit = new CaptionFit;
    fit->setParent(qApp);
    qApp->installEventFilter(fit);
}

bool CaptionFit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    const Qt::WindowType type = w->windowType();
    if (w->isWindow() && (type == Qt::Dialog || type == Qt::Window) && !w->isMaximized() &&
        !w->isFullScreen())
        FitCaption(*w);
    return false;
}
