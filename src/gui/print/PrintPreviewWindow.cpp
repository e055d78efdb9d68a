/*
 * Previews a print job by drawing one page at a time into an image. Start must succeed before
 * there is anything to show: it begins the job on the TablePrinter, learns the page count and
 * shows page 1. The page controls lead to ShowPage and the zoom controls to SetZoom, and both end
 * in Redraw, which renders the current page and puts it into the label. A zoom_ of 0 means that
 * the page is fitted to the window. The destructor ends a job that was started.
 */
#include "gui/print/PrintPreviewWindow.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "gui/print/PrintTexts.h"
#include "gui/print/QtPrintCanvas.h"

using namespace mirelo;
namespace T = printtexts;

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

// An image whose logical resolution is the printer's, so that fonts measure on
// it as they measure on the printer whatever size it has.
QImage SheetImage(QSize size, const PreviewPaper& paper) {
    // A QImage with a zero side is a null image that cannot be painted on, so each side is at
    // least one pixel.
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // Qt wants dots per metre, and an inch is 0.0254 m: 600 dpi becomes 600 / 0.0254, rounded to
    // 23622.
    img.setDotsPerMeterX(qRound(paper.dpiX / 0.0254));
    img.setDotsPerMeterY(qRound(paper.dpiY / 0.0254));
    img.fill(Qt::white);
    return img;
}

// The canvas gets the printable area in unscaled printer pixels. Zoom is applied by the painter
// alone, so it does not change the geometry the page is laid out for.
QtPrintCanvas::PageGeometry Geometry(const PreviewPaper& paper) {
    return {paper.printable.width(), paper.printable.height(), paper.dpiX, paper.dpiY};
}

constexpr double kZoomStep = 1.25;
constexpr int kSheetFrame = 12;  // grey around the sheet, screen pixels
constexpr int kLargestImage = 4000;

}  // namespace

PreviewPaper PreviewPaper::Of(const QPrinter& printer) {
    PreviewPaper p;
    const int dpi = printer.resolution();
    // QPrinter has a single resolution for both axes. The rectangles below are taken at the same
    // value, so sheet and printable share one unit.
    p.dpiX = p.dpiY = dpi;
    const QPageLayout layout = printer.pageLayout();
    p.sheet = layout.fullRectPixels(dpi).size();
    // In full-page mode the drawing origin is the corner of the sheet; otherwise it is the corner
    // of the area inside the margins.
    p.printable = printer.fullPage() ? QRect(QPoint(0, 0), p.sheet) : layout.paintRectPixels(dpi);
    return p;
}

PrintPreviewWindow::PrintPreviewWindow(TablePrinter& printer, const PrintRequest& request,
                                       const TextCodec& codec, const PreviewPaper& paper, QWidget* parent)
    : QDialog(parent), printer_(printer), request_(request), codec_(codec), paper_(paper) {
    setWindowTitle(Q(T::kPrintPreview));
    auto makeButton = [this](const char* text) {
        auto* b = new QToolButton(this);
        b->setText(Q(text));
        b->setAutoRaise(true);
        return b;
    };
    auto* print = makeButton(T::kPreviewPrint);
    first_ = makeButton(T::kFirstPage);
    previous_ = makeButton(T::kPreviousPage);
    pageBox_ = new QSpinBox(this);
    pageOf_ = new QLabel(this);
    next_ = makeButton(T::kNextPage);
    last_ = makeButton(T::kLastPage);
    auto* zoomIn = makeButton(T::kZoomIn);
    auto* zoomOut = makeButton(T::kZoomOut);
    auto* fit = makeButton(T::kFitPage);
    auto* close = makeButton(T::kClose);

    auto* bar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{print, first_, previous_, pageBox_, pageOf_, next_,
                                                      last_, zoomIn, zoomOut, fit})
        bar->addWidget(w);
    bar->addStretch(1);
    bar->addWidget(close);

    image_ = new QLabel;
    image_->setAlignment(Qt::AlignCenter);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(image_);
    // Lets the label grow to fill the viewport, where its alignment centres a small sheet; a
    // larger one can be scrolled.
    scroll_->setWidgetResizable(true);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto* top = new QVBoxLayout(this);
    top->addLayout(bar);
    top->addWidget(scroll_, 1);
    resize(820, 900);

    // Closes the window with a result code of its own, by which PrintPreviewView knows that it has
    // to print afterwards.
    connect(print, &QToolButton::clicked, this, [this] { done(kPrintRequested); });
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(first_, &QToolButton::clicked, this, [this] { ShowPage(1); });
    connect(previous_, &QToolButton::clicked, this, [this] { ShowPage(page_ - 1); });
    connect(next_, &QToolButton::clicked, this, [this] { ShowPage(page_ + 1); });
    connect(last_, &QToolButton::clicked, this, [this] { ShowPage(pageCount_); });
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int n) { ShowPage(n); });
    connect(zoomIn, &QToolButton::clicked, this, [this] { SetZoom(Zoom() * kZoomStep); });
    connect(zoomOut, &QToolButton::clicked, this, [this] { SetZoom(Zoom() / kZoomStep); });
    connect(fit, &QToolButton::clicked, this, [this] { SetZoom(0); });
    const std::pair<QKeySequence, std::function<void()>> keys[] = {
        {QKeySequence(Qt::Key_PageDown), [this] { ShowPage(page_ + 1); }},
        {QKeySequence(Qt::Key_PageUp), [this] { ShowPage(page_ - 1); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { ShowPage(1); }},
        {QKeySequence(Qt::CTRL | Qt::Key_End), [this] { ShowPage(pageCount_); }},
        {QKeySequence::ZoomIn, [this] { SetZoom(Zoom() * kZoomStep); }},
        {QKeySequence::ZoomOut, [this] { SetZoom(Zoom() / kZoomStep); }},
    };
    for (const auto& [key, action] : keys)
        connect(new QShortcut(key, this), &QShortcut::activated, this, action);
}

PrintPreviewWindow::~PrintPreviewWindow() {
    // After a failed Start the flag is still false, and Start has already called End itself.
    if (started_) printer_.End();
}

int PrintPreviewWindow::Start() {
    // One pixel is enough for beginning the job, since the image carries the printer's resolution
    // whatever its size. Painter and canvas last only for this call; RenderPage makes its own pair
    // for each page.
    QImage probe = SheetImage(QSize(1, 1), paper_);
    QPainter painter(&probe);
    QtPrintCanvas canvas(painter, codec_, Geometry(paper_));
    const int rc = printer_.Begin(canvas, request_);
    if (rc < 0) {
        printer_.End();
        return rc;
    }
    started_ = true;
    pageCount_ = printer_.Layout().pageCount;
    // Zero is no valid page, so ShowPage(1) does not take its early return for an unchanged page.
    page_ = 0;
    ShowPage(1);
    return 0;
}

// The image is the whole sheet times the zoom: 4960 by 7016 printer pixels at 0.1 give 496 by 702.
// Before Start, or for a page out of range, the result is a blank white sheet.
QImage PrintPreviewWindow::RenderPage(int n, double zoom) const {
    const QSize size(std::max(1, static_cast<int>(std::lround(paper_.sheet.width() * zoom))),
                     std::max(1, static_cast<int>(std::lround(paper_.sheet.height() * zoom))));
    QImage img = SheetImage(size, paper_);
    if (!started_ || n < 1 || n > pageCount_) return img;
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Scaling comes first so that the offset of the printable area is scaled too: an offset of 100
    // printer pixels at zoom 0.5 moves the page by 50 image pixels.
    painter.scale(zoom, zoom);
    painter.translate(paper_.printable.topLeft());
    QtPrintCanvas canvas(painter, codec_, Geometry(paper_));
    printer_.PrintPage(canvas, n);
    return img;
}

// The smaller ratio makes both sides fit. A viewport of 824 by 774 leaves 800 by 750 inside the
// frame; for a sheet of 4000 by 5000 the ratios are 0.2 and 0.15, so the zoom is 0.15. The fixed
// 0.1 avoids dividing by an empty sheet and a zoom of zero or less.
double PrintPreviewWindow::FitZoom() const {
    const QSize room = scroll_->viewport()->size() - QSize(2 * kSheetFrame, 2 * kSheetFrame);
    if (paper_.sheet.isEmpty() || room.width() <= 0 || room.height() <= 0) return 0.1;
    return std::min(static_cast<double>(room.width()) / paper_.sheet.width(),
                    static_cast<double>(room.height()) / paper_.sheet.height());
}

void PrintPreviewWindow::SetZoom(double zoom) {
    // The sheet is drawn whole into one image: keep that image within a few
    // thousand pixels a side, whatever the printer's resolution.
    const int longest = std::max(1, std::max(paper_.sheet.width(), paper_.sheet.height()));
    // A sheet whose longest side is 7016 pixels can be zoomed to 4000 / 7016, about 0.57; one of
    // 1000 pixels stops at 2.0.
    const double most = std::min(2.0, static_cast<double>(kLargestImage) / longest);
    // Zero and negative values are stored as 0, the fitted mode. The lower limit is never above
    // most, as std::clamp requires.
    zoom_ = zoom <= 0 ? 0 : std::clamp(zoom, std::min(0.01, most), most);
    Redraw();
}

void PrintPreviewWindow::ShowPage(int n) {
    if (pageCount_ <= 0) return;
    // Callers may step past either end: Page Up on page 1 asks for 0, which becomes 1 and returns
    // below without drawing again.
    n = std::clamp(n, 1, pageCount_);
    if (n == page_) return;
    page_ = n;
    UpdateControls();
    Redraw();
}

void PrintPreviewWindow::UpdateControls() {
    // Changing the range or the value would otherwise emit valueChanged and enter ShowPage again
    // in the middle of the update.
    const QSignalBlocker block(pageBox_);
    pageBox_->setRange(pageCount_ > 0 ? 1 : 0, pageCount_);
    pageBox_->setValue(page_);
    pageOf_->setText(QStringLiteral("/ %1").arg(pageCount_));
    first_->setEnabled(page_ > 1);
    previous_->setEnabled(page_ > 1);
    next_->setEnabled(page_ < pageCount_);
    last_->setEnabled(page_ < pageCount_);
}

void PrintPreviewWindow::Redraw() {
    // Resize and show events can lead here before Start has succeeded, when there is no page to
    // draw.
    if (!started_ || page_ < 1) return;
    image_->setPixmap(QPixmap::fromImage(RenderPage(page_, Zoom())));
}

// The scroll area's viewport takes its new size only once the layout has run, so a
// fitted page is drawn again after that, not from inside the event.
void PrintPreviewWindow::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // A zoom chosen by the user does not depend on the window size and needs no new drawing. With
    // this as the context object, the call is dropped if the window is destroyed first.
    if (zoom_ <= 0) QTimer::singleShot(0, this, [this] { Redraw(); });
}

// Start draws page 1 before the window is shown, when the viewport may not have its final size, so
// a fitted page is drawn again here.
void PrintPreviewWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (zoom_ <= 0) QTimer::singleShot(0, this, [this] { Redraw(); });
}
