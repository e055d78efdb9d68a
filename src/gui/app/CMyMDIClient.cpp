/*
 * Draws a 96 by 96 pixel checkerboard once, in the constructor, and sets it as a brush that Qt
 * repeats over the whole client area.
 */
#include "gui/app/CMyMDIClient.h"

#include <QPainter>
#include <QSvgRenderer>

CMyMDIClient::CMyMDIClient(QWidget* parent) : QMdiArea(parent) {
    setBackground(QBrush(Pattern()));
    setActivationOrder(QMdiArea::CreationOrder);
}

QPixmap CMyMDIClient::Pattern() {
    QPixmap pattern(2 * kTile, 2 * kTile);
    const QColor grey(123, 123, 123);
    pattern.fill(grey);
    QPixmap tile(kTile, kTile);
    tile.fill(grey);
    {
        // The inner block ends this painter before the tile is drawn into the pattern.
        QPainter p(&tile);
        QSvgRenderer svg(QStringLiteral(":/icons/tile.svg"));
        // Without a valid picture the tile stays plain grey.
        if (svg.isValid()) svg.render(&p, QRectF(0, 0, kTile, kTile));
    }
    QPainter p(&pattern);
    // The tile starts in the top-left corner and alternates along rows and columns.
    p.drawPixmap(0, 0, tile);
    p.drawPixmap(kTile, kTile, tile);
    return pattern;
}
