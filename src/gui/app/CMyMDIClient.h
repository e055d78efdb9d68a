#pragma once
// The frame's client area, painted with a checkerboard of our tile and grey squares.
#include <QMdiArea>

class CMyMDIClient : public QMdiArea {
    Q_OBJECT
public:
    explicit CMyMDIClient(QWidget* parent = nullptr);
    // One period of the pattern: tile, grey / grey, tile.
    static QPixmap Pattern();
    static constexpr int kTile = 48;
};
