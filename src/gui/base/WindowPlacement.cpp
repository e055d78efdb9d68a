/*
 * Works out sizes and positions for MDI subwindows from the size of the area's viewport and
 * applies them. PlaceNewWindow and Cascade share WindowSize for the size and CascadeStep for the
 * offset; Cascade takes its positions from CascadeSlot, while PlaceNewWindow offsets from the
 * window that was current before. ArrangeIcons only moves windows and never resizes them. The
 * three that touch windows do nothing while the viewport is empty.
 */
#include "gui/base/WindowPlacement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <algorithm>

namespace placement {

namespace {

// Smaller than this a table shows too little to be of use; a smaller room is
// filled instead.
constexpr int kMinWidth = 320;
constexpr int kMinHeight = 200;

QSize Room(const QMdiArea& area) { return area.viewport()->size(); }

}  // namespace

int CascadeStep(const QMdiArea& area) {
    QStyleOptionTitleBar option;
    option.initFrom(&area);
    const QList<QMdiSubWindow*> windows = area.subWindowList();
    // The metrics depend on the style of a real subwindow; the area itself stands in when it has
    // none yet.
    const QWidget* widget = windows.isEmpty() ? static_cast<const QWidget*>(&area) : windows.front();
    const int title = widget->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, widget);
    const int frame = widget->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, widget);
    return std::max(8, title + frame);
}

QSize WindowSize(const QSize& room) {
    // A room 1000 wide gives max(750, 320) = 750, one 400 wide gives max(300, 320) = 320, and one
    // 200 wide is filled with 200.
    const int w = std::max(room.width() * 3 / 4, std::min(kMinWidth, room.width()));
    const int h = std::max(room.height() * 3 / 4, std::min(kMinHeight, room.height()));
    return {std::max(0, w), std::max(0, h)};
}

QRect CascadeSlot(const QSize& room, const QSize& size, int step, int slot) {
    const int spareX = std::max(0, room.width() - size.width());
    const int spareY = std::max(0, room.height() - size.height());
    // The tighter direction limits the cascade. Room 1000x600 and size 750x450 leave 250 and 150
    // spare; with a step of 30 that is 150 / 30 + 1 = 6 places, so slot 6 is back at the top left.
    // A step of 0 would divide by zero and gets one place.
    const int places = step > 0 ? std::min(spareX, spareY) / step + 1 : 1;
    const int k = slot < 0 ? 0 : slot % places;
    return {QPoint(k * step, k * step), size};
}

void PlaceNewWindow(QMdiArea& area, QMdiSubWindow* window, QMdiSubWindow* previous) {
    if (!window || window->isMaximized() || window->isMinimized()) return;
    const QSize room = Room(area);
    if (room.isEmpty()) return;
    const QSize size = WindowSize(room);
    const int step = CascadeStep(area);
    QPoint at(0, 0);
    if (previous && previous != window && previous->isVisible() && !previous->isMinimized() &&
        !previous->isMaximized()) {
        at = previous->pos() + QPoint(step, step);
        if (at.x() < 0 || at.y() < 0 || at.x() + size.width() > room.width() ||
            at.y() + size.height() > room.height())
            at = QPoint(0, 0);
    }
    window->setGeometry(QRect(at, size));
}

void Cascade(QMdiArea& area) {
    const QSize room = Room(area);
    if (room.isEmpty()) return;
    QMdiSubWindow* active = area.currentSubWindow();
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : area.subWindowList(QMdiArea::CreationOrder))
        if (!w->isHidden() && !w->isMinimized()) windows.push_back(w);
    // The active window goes last, so it ends on top and in full view.
    if (windows.removeOne(active)) windows.push_back(active);
    const QSize size = WindowSize(room);
    const int step = CascadeStep(area);
    int slot = 0;
    for (QMdiSubWindow* w : windows) {
        // Restored first, so that the geometry set next applies to a normal window.
        if (w->isMaximized()) w->showNormal();
        w->setGeometry(CascadeSlot(room, size, step, slot++));
        w->raise();
    }
    if (active && windows.contains(active)) area.setActiveSubWindow(active);
}

void ArrangeIcons(QMdiArea& area) {
    const QSize room = Room(area);
    if (room.isEmpty()) return;
    int x = 0;
    // y is the bottom edge of the current row; windows stand on it and rows grow upwards.
    int y = room.height();
    int rowHeight = 0;
    for (QMdiSubWindow* w : area.subWindowList(QMdiArea::CreationOrder)) {
        if (w->isHidden() || !w->isMinimized()) continue;
        const QSize s = w->size();
        // With x > 0 a window wider than the room still takes the start of a row instead of
        // leaving an empty one.
        if (x > 0 && x + s.width() > room.width()) {
            x = 0;
            y -= rowHeight;
            rowHeight = 0;
        }
        rowHeight = std::max(rowHeight, s.height());
        w->move(x, std::max(0, y - s.height()));
        x += s.width();
    }
}

}  // namespace placement
