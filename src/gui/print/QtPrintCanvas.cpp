#include "gui/print/QtPrintCanvas.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>
#include <algorithm>

using namespace mirelo;

QtPrintCanvas::QtPrintCanvas(QPainter& painter, TextCodec codec)
    : QtPrintCanvas(painter, codec,
                    PageGeometry{painter.device()->width(), painter.device()->height(),
                                 painter.device()->logicalDpiX(), painter.device()->logicalDpiY()}) {}

QtPrintCanvas::QtPrintCanvas(QPainter& painter, TextCodec codec, const PageGeometry& page)
    : painter_(painter), codec_(codec), page_(page) {
    // A fresh device context: the painter's font, a black solid pen, black text
    // drawn over an opaque white background until the layout asks otherwise.
    state_.font = painter_.font();
    state_.linePen = QPen(Qt::black, 0, Qt::SolidLine);
    state_.textColor = Qt::black;
    state_.transparent = false;
    painter_.setBackground(QBrush(Qt::white));
    Apply();
}

QColor QtPrintCanvas::ToQColor(uint32_t c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

uint32_t QtPrintCanvas::FromQColor(const QColor& color) {
    const QColor c = color.toRgb();
    return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
           (static_cast<uint32_t>(c.blue()) << 16);
}

QFont QtPrintCanvas::ToQFont(const CanvasFont& f) {
    QFont q(QString::fromStdString(f.face));
    // A size of zero or less would make the painter fall back to its own.
    q.setPointSizeF(std::max(1, f.pointTenths) / 10.0);
    if (f.weight > 0) q.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight, 1, 1000)));
    q.setItalic(f.italic);
    return q;
}

int QtPrintCanvas::PageWidth() const { return page_.width; }
int QtPrintCanvas::PageHeight() const { return page_.height; }
int QtPrintCanvas::DpiX() const { return page_.dpiX; }
int QtPrintCanvas::DpiY() const { return page_.dpiY; }

void QtPrintCanvas::Apply() {
    painter_.setFont(state_.font);
    painter_.setPen(state_.linePen);
    painter_.setBackgroundMode(state_.transparent ? Qt::TransparentMode : Qt::OpaqueMode);
}

void QtPrintCanvas::SaveState() { saved_.push_back(state_); }

void QtPrintCanvas::RestoreState() {
    if (saved_.empty()) return;
    state_ = saved_.back();
    saved_.pop_back();
    Apply();
}

void QtPrintCanvas::SetFont(const CanvasFont& font) {
    // The painter resolves point sizes against its device, so the same font
    // gives printer-sized glyphs on a printer and screen-sized ones on an image.
    state_.font = ToQFont(font);
    painter_.setFont(state_.font);
}

void QtPrintCanvas::SetPen(const CanvasPen& pen) {
    // Width 0 is Qt's one-device-pixel pen, whatever the resolution. Its dash
    // pattern counts device pixels too: dots of one device pixel would merge into a
    // grey solid line on a printer, so dots and gaps are one screen pixel long.
    state_.linePen = QPen(ToQColor(pen.color), 0, Qt::SolidLine);
    if (pen.style == PenStyle::Dotted) {
        const qreal dot = std::max<qreal>(1.0, page_.dpiX / 96.0);
        state_.linePen.setDashPattern({dot, dot});
    }
    painter_.setPen(state_.linePen);
}

void QtPrintCanvas::SetTextColor(uint32_t color) { state_.textColor = ToQColor(color); }

void QtPrintCanvas::SetTransparentBackground() {
    state_.transparent = true;
    painter_.setBackgroundMode(Qt::TransparentMode);
}

// A field prints on a single line: a line break or a TAB prints as a blank (drawn, a
// TAB would jump to a tab stop and push the rest of the field out of its cell).
QString QtPrintCanvas::OneLine(std::string_view text) const {
    QString s = codec_.Decode(text);
    for (QChar& c : s)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t')) c = QLatin1Char(' ');
    return s;
}

int QtPrintCanvas::TextWidth(std::string_view text) {
    return painter_.fontMetrics().horizontalAdvance(OneLine(text));
}

FontMetrics QtPrintCanvas::Metrics() {
    const QFontMetrics fm = painter_.fontMetrics();
    FontMetrics m;
    m.ascent = fm.ascent();
    m.descent = fm.descent();
    m.height = m.ascent + m.descent;
    // Some fonts report a negative leading; lines must not overlap for it.
    m.externalLeading = std::max(0, fm.leading());
    return m;
}

void QtPrintCanvas::DrawText(int x, int y, std::string_view text) {
    painter_.setPen(QPen(state_.textColor));
    painter_.drawText(x, y + painter_.fontMetrics().ascent(), OneLine(text));
    painter_.setPen(state_.linePen);
}

void QtPrintCanvas::DrawTextInRect(const CanvasRect& rect, std::string_view text, const TextLayout& layout) {
    if (layout.clip && (rect.Width() <= 0 || rect.Height() <= 0)) return;
    int flags = Qt::TextSingleLine;
    switch (layout.h) {
        case HAlign::Left:
            flags |= Qt::AlignLeft;
            break;
        case HAlign::Center:
            flags |= Qt::AlignHCenter;
            break;
        case HAlign::Right:
            flags |= Qt::AlignRight;
            break;
    }
    switch (layout.v) {
        case VAlign::Top:
            flags |= Qt::AlignTop;
            break;
        case VAlign::Center:
            flags |= Qt::AlignVCenter;
            break;
        case VAlign::Bottom:
            flags |= Qt::AlignBottom;
            break;
    }
    if (!layout.clip) flags |= Qt::TextDontClip;
    QString s = OneLine(text);
    const QRect box(rect.left, rect.top, std::max(0, rect.Width()), std::max(0, rect.Height()));
    QRect room = box;
    if (layout.inset > 0 && box.width() > 2 * layout.inset)
        room = box.adjusted(layout.inset, 0, -layout.inset, 0);
    if (layout.markCut) {
        const QFontMetrics fm = painter_.fontMetrics();
        if (fm.horizontalAdvance(s) > room.width()) {
            // Nothing comes back when not even the ellipsis fits: then the start of
            // the text shows, clipped.
            const QString cut = fm.elidedText(s, Qt::ElideRight, room.width());
            if (!cut.isEmpty()) s = cut;
        }
    }
    painter_.setPen(QPen(state_.textColor));
    // Clipped to the room inside the cell: the inset stays blank.
    painter_.drawText(room, flags, s);
    painter_.setPen(state_.linePen);
}

void QtPrintCanvas::DrawLine(int x0, int y0, int x1, int y1) {
    painter_.setPen(state_.linePen);
    painter_.drawLine(x0, y0, x1, y1);
}

void QtPrintCanvas::FillRect(const CanvasRect& rect, uint32_t color) {
    if (rect.Width() <= 0 || rect.Height() <= 0) return;
    painter_.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToQColor(color));
}
