#pragma once
// The drawing surface the page layouts print on. The GUI implements it on a
// painter over the printer or the print preview; tests record every call.
//
// Coordinates are device units of the page (printer pixels), origin at the top
// left of the printable page, y growing downwards. Colours are 0x00BBGGRR.
// Texts are the table's bytes, passed through unchanged.
#include <cstdint>
#include <string>
#include <string_view>

namespace mirelo {

// A font as the layouts ask for it; the canvas creates it at its own resolution.
struct CanvasFont {
    std::string face;
    int pointTenths = 90;  // size in tenths of a point
    int weight = 0;        // 0 default, 400 normal, 700 bold
    bool italic = false;
    bool operator==(const CanvasFont&) const = default;
};

// Dotted: dots and gaps of one screen pixel (1/96 inch) each, whatever the device.
enum class PenStyle { Solid, Dotted };

// Lines are always one device pixel wide.
struct CanvasPen {
    PenStyle style = PenStyle::Solid;
    uint32_t color = 0;
    bool operator==(const CanvasPen&) const = default;
};

// Left and top inside, right and bottom outside.
struct CanvasRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const CanvasRect&) const = default;
};

struct FontMetrics {
    int height = 0;  // ascent + descent
    int ascent = 0;
    int descent = 0;
    int externalLeading = 0;  // space the font asks for between lines
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct TextLayout {
    HAlign h = HAlign::Left;
    VAlign v = VAlign::Top;
    bool clip = true;  // nothing drawn outside the rectangle
    int inset = 0;     // device units kept free inside the left and right edges
    // A text wider than the room left ends in an ellipsis, so the cut shows.
    bool markCut = false;
    bool operator==(const TextLayout&) const = default;
};

class IPrintCanvas {
public:
    virtual ~IPrintCanvas() = default;

    // ---- the device ----
    virtual int PageWidth() const = 0;  // device units
    virtual int PageHeight() const = 0;
    virtual int DpiX() const = 0;  // device units per inch
    virtual int DpiY() const = 0;

    // ---- drawing state ----
    // Save keeps font, pen, text colour and background mode; Restore puts the
    // last saved ones back (they nest).
    virtual void SaveState() = 0;
    virtual void RestoreState() = 0;
    virtual void SetFont(const CanvasFont& font) = 0;
    virtual void SetPen(const CanvasPen& pen) = 0;
    virtual void SetTextColor(uint32_t color) = 0;
    // Text is drawn without painting its background.
    virtual void SetTransparentBackground() = 0;

    // ---- measuring in the current font ----
    virtual int TextWidth(std::string_view text) = 0;
    virtual FontMetrics Metrics() = 0;

    // ---- drawing ----
    // One line of text whose top left corner is (x, y); not clipped.
    virtual void DrawText(int x, int y, std::string_view text) = 0;
    // One line of text placed inside `rect` as `layout` says.
    virtual void DrawTextInRect(const CanvasRect& rect, std::string_view text, const TextLayout& layout) = 0;
    // A line with the current pen, the end point included.
    virtual void DrawLine(int x0, int y0, int x1, int y1) = 0;
    virtual void FillRect(const CanvasRect& rect, uint32_t color) = 0;
};

}  // namespace mirelo
