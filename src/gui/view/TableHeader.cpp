/*
 * Paints a column header whose sort mark sits right after the name instead of where the style
 * would put it. The paint event walks the visible sections and hands each one to PaintOne, which
 * shortens the name through ShownName and then places the mark. Marks are asked from the table at
 * each use, so the header stores no sort state of its own.
 */
#include "gui/view/TableHeader.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>

#include "engine/sort/SortState.h"
#include "engine/table/Table.h"

namespace {
constexpr int kTextMargin = 6;
constexpr int kMarkSize = 16;
// The drawn part of the mark (the triangle leaves 3 pixels each side of its box), the
// gap before it and the margin after it take 13 pixels; with the 6 on the left that
// is one less than the 20 a column has beyond its name (the pixel a name's rounded
// width may lack), so a sorted column of that width still shows its whole name.
constexpr int kMarkInset = 3;
constexpr int kMarkDrawn = kMarkSize - 2 * kMarkInset;
constexpr int kMarkGap = 2;
constexpr int kMarkMargin = 1;
}  // namespace

TableHeader::TableHeader(mirelo::Table& table, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), table_(table) {
    setHighlightSections(false);
    setSectionsClickable(true);
    setSectionsMovable(true);
    setSortIndicatorShown(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

int TableHeader::SortMark(int columnIndex) const { return mirelo::HeaderSortImage(table_, columnIndex); }

QSize TableHeader::sectionSizeFromContents(int logicalIndex) const {
    QSize s = QHeaderView::sectionSizeFromContents(logicalIndex);
    // Widens the size hint by a whole mark box, sorted or not, so a column sized to its contents
    // has room when a mark appears.
    s.setWidth(s.width() + kMarkSize);
    return s;
}

QString TableHeader::ShownName(const QString& name, bool marked, int width, const QFontMetrics& fm) {
    // At width 100 a marked column leaves 100 - 6 - 2 - 10 - 1 = 81 pixels for the name, an
    // unmarked one 88.
    const int room =
        marked ? width - kTextMargin - kMarkGap - kMarkDrawn - kMarkMargin : width - 2 * kTextMargin;
    // Very narrow columns would give a negative room, so it stops at 0.
    return fm.elidedText(name, Qt::ElideRight, qMax(0, room));
}

QString TableHeader::ShownName(int logical) const {
    if (!model() || logical < 0 || logical >= count()) return {};
    return ShownName(model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString(),
                     SortMark(logical) != 0, sectionSize(logical), fontMetrics());
}

void TableHeader::paintEvent(QPaintEvent* e) {
    QPainter p(viewport());
    QStyleOption bg;
    bg.initFrom(this);
    bg.rect = viewport()->rect();
    style()->drawControl(QStyle::CE_HeaderEmptyArea, &bg, &p, this);
    // visualIndexAt gives -1 where no section lies, such as right of the last column; the range
    // then widens to the first or last section. With no sections last stays -1 and the loop does
    // not run.
    int first = visualIndexAt(e->rect().left());
    int last = visualIndexAt(e->rect().right());
    if (first < 0) first = 0;
    if (last < 0) last = count() - 1;
    for (int v = first; v <= last; ++v) {
        int logical = logicalIndex(v);
        if (logical < 0 || isSectionHidden(logical)) continue;
        QRect r(sectionViewportPosition(logical), 0, sectionSize(logical), viewport()->height());
        if (r.width() <= 0) continue;
        PaintOne(p, logical, r);
    }
}

void TableHeader::PaintOne(QPainter& p, int logical, const QRect& rect) const {
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logical;
    opt.state |= QStyle::State_Raised;
    if (isEnabled()) opt.state |= QStyle::State_Enabled;
    // The style draws only the section's background; text and indicator are left blank because
    // both are drawn below.
    opt.text.clear();
    opt.sortIndicator = QStyleOptionHeader::None;
    // The clip and the font, pen, brush and antialiasing that DrawMark changes must not leak into
    // the next section, so restore has to stay paired with this.
    p.save();
    p.setClipRect(rect);
    style()->drawControl(QStyle::CE_HeaderSection, &opt, &p, this);

    QString text =
        model() ? model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
    const int mark = SortMark(logical);
    const QFontMetrics fm = fontMetrics();
    const QString shown = ShownName(text, mark != 0, rect.width(), fm);
    const QRect textRect = rect.adjusted(kTextMargin, 0, 0, 0);
    QColor fg = palette().color(QPalette::ButtonText);
    p.setPen(fg);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    if (mark) {
        // The box starts 3 pixels before its triangle: a 40-pixel name in a section at 0 ends at
        // 46, the box starts at 45 and the triangle at 48, two pixels after the name.
        int x = textRect.left() + fm.horizontalAdvance(shown) + kMarkGap - kMarkInset;
        // Keeps the mark inside the section: at width 100 the box starts at 86 at most, so the
        // triangle ends at 99, one pixel short of the edge.
        x = qMin(x, rect.right() + 1 - kMarkMargin - kMarkSize + kMarkInset);
        QRect box(x, rect.top() + (rect.height() - kMarkSize) / 2, kMarkSize, kMarkSize);
        DrawMark(p, mark, box, fg);
    }
    p.restore();
}

void TableHeader::DrawMark(QPainter& p, int mark, const QRect& box, const QColor& color) {
    if (mark == 3 || mark == 4) {
        // Keys 2 and 3 show their number.
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(11);
        p.setFont(f);
        p.setPen(color);
        p.drawText(box, Qt::AlignCenter, mark == 3 ? QStringLiteral("2") : QStringLiteral("3"));
        return;
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    QRectF b = QRectF(box).adjusted(3, 4, -3, -4);
    QPainterPath tri;
    // Any mark other than 1, 3 or 4 gets the upward triangle; the caller has already ruled out 0.
    if (mark == 1) {  // descending: pointing down
        tri.moveTo(b.topLeft());
        tri.lineTo(b.topRight());
        tri.lineTo(b.center().x(), b.bottom());
    } else {
        tri.moveTo(b.bottomLeft());
        tri.lineTo(b.bottomRight());
        tri.lineTo(b.center().x(), b.top());
    }
    tri.closeSubpath();
    p.setPen(QPen(color, 1.0));
    p.setBrush(color);
    p.drawPath(tri);
}
