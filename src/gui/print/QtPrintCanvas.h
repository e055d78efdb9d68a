#pragma once
// The print layouts' drawing surface on a QPainter that is already active on a
// printer, a preview page or an image. Texts are the table's bytes; they are
// turned into screen text with the program's text encoding.
#include <QColor>
#include <QFont>
#include <QPen>
#include <string_view>
#include <vector>

#include "engine/print/PrintCanvas.h"
#include "gui/base/TextCodec.h"

class QPainter;

class QtPrintCanvas : public mirelo::IPrintCanvas {
public:
    // A page of another device drawn at a smaller size (the print preview): its
    // size and resolution in its own device units. The painter's device must
    // have that resolution as its logical resolution, so that fonts measure as
    // they will print, and the painter scales the page down to the image.
    struct PageGeometry {
        int width = 0;
        int height = 0;
        int dpiX = 0;
        int dpiY = 0;
    };

    QtPrintCanvas(QPainter& painter, TextCodec codec);
    QtPrintCanvas(QPainter& painter, TextCodec codec, const PageGeometry& page);

    int PageWidth() const override;
    int PageHeight() const override;
    int DpiX() const override;
    int DpiY() const override;

    void SaveState() override;
    void RestoreState() override;
    void SetFont(const mirelo::CanvasFont& font) override;
    void SetPen(const mirelo::CanvasPen& pen) override;
    void SetTextColor(uint32_t color) override;
    void SetTransparentBackground() override;

    int TextWidth(std::string_view text) override;
    mirelo::FontMetrics Metrics() override;

    void DrawText(int x, int y, std::string_view text) override;
    void DrawTextInRect(const mirelo::CanvasRect& rect, std::string_view text,
                        const mirelo::TextLayout& layout) override;
    void DrawLine(int x0, int y0, int x1, int y1) override;
    void FillRect(const mirelo::CanvasRect& rect, uint32_t color) override;

    // 0x00BBGGRR as the layouts and the settings keep colours.
    static QColor ToQColor(uint32_t color);
    static uint32_t FromQColor(const QColor& color);
    // The painter font for a layout font on any device (sizes in points).
    static QFont ToQFont(const mirelo::CanvasFont& font);

private:
    QString OneLine(std::string_view text) const;
    struct State {
        QFont font;
        QPen linePen;
        QColor textColor;
        bool transparent;
    };
    void Apply();

    QPainter& painter_;
    TextCodec codec_;
    PageGeometry page_;
    State state_;
    std::vector<State> saved_;
};
