#pragma once
// Where document windows go inside the frame's client area: a new window, Cascade
// and Arrange Icons. The stock placement of the client area sizes windows from
// their size hints (a table view's is small), and a window added beside a
// maximized one is maximized by the area itself, so it must not be resized.
#include <QList>
#include <QRect>

class QMdiArea;
class QMdiSubWindow;

namespace placement {

// The distance from one cascaded window to the next: one title bar.
int CascadeStep(const QMdiArea& area);

// A new or cascaded window's size: three quarters of the room, never more than
// the room itself.
QSize WindowSize(const QSize& room);

// The place of window `slot` (0, 1, ...) of a cascade of windows of `size` in
// `room`: each one a step right and down of the one before, starting again at the
// top left when the next would stick out of the room.
QRect CascadeSlot(const QSize& room, const QSize& size, int step, int slot);

// Gives a window just added to the area its place: the next cascade slot below
// the active window (the top left corner when there is none or it would stick
// out). A window that is maximized is left as the area made it.
void PlaceNewWindow(QMdiArea& area, QMdiSubWindow* window, QMdiSubWindow* previous);

// Cascade: the windows that are not minimized, in the order they were opened, are
// restored and cascaded; the active one stays on top.
void Cascade(QMdiArea& area);

// Arrange Icons: the minimized windows in a row along the bottom of the area, from
// the left, further rows above when one is full.
void ArrangeIcons(QMdiArea& area);

}  // namespace placement
