/*
 * Runs the printer's begin step twice, first on a one-pixel image that carries the device's
 * resolution and then on the device itself, so a failing begin or an empty page range is found
 * before the device is opened. The pages are then drawn in order, and each Begin is matched by an
 * End, even when it failed.
 */
#include "gui/print/RunPrintJob.h"

#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

#include "engine/base/Progress.h"
#include "gui/print/QtPrintCanvas.h"

namespace {

// The begin step on an image of the device's resolution, measuring as the device will.
int TryBegin(mirelo::TablePrinter& printer, const QPagedPaintDevice& device,
             const mirelo::PrintRequest& request, const TextCodec& codec) {
    QImage probe(1, 1, QImage::Format_RGB32);
    // An image keeps its resolution in dots per metre, and an inch is 0.0254 m: 600 dpi becomes
    // 23622.
    probe.setDotsPerMeterX(qRound(device.logicalDpiX() / 0.0254));
    probe.setDotsPerMeterY(qRound(device.logicalDpiY() / 0.0254));
    QPainter painter(&probe);
    QtPrintCanvas canvas(painter, codec,
                         {device.width(), device.height(), device.logicalDpiX(), device.logicalDpiY()});
    const int rc = printer.Begin(canvas, request);
    printer.End();
    return rc;
}

}  // namespace

int RunPrintJob(mirelo::TablePrinter& printer, QPagedPaintDevice& device, const mirelo::PrintRequest& request,
                const TextCodec& codec, PrintJobPages pages, mirelo::IProgressSink* progress) {
    if (const int rc = TryBegin(printer, device, request, codec); rc < 0) return rc;
    // A range wholly past the end prints nothing: the device must not even be begun,
    // which would give one blank page.
    const int probeCount = printer.Layout().pageCount;
    // With 3 pages, from = 5 gives 5 > 3 and ends here, while from = 2, to = 9 is cut to pages 2
    // to 3.
    if (std::max(1, pages.from) > (pages.to > 0 ? std::min(probeCount, pages.to) : probeCount)) return 0;
    QPainter painter;
    if (!painter.begin(&device)) return -10;
    QtPrintCanvas canvas(painter, codec);
    const int rc = printer.Begin(canvas, request);
    if (rc < 0) {
        printer.End();
        painter.end();
        return rc;
    }
    // Read again after the second Begin, so the loop follows the layout the pages are drawn with.
    const int count = printer.Layout().pageCount;
    const int first = std::max(1, pages.from);
    const int last = pages.to > 0 ? std::min(count, pages.to) : count;
    mirelo::Progress bar(progress);
    bar.Begin(std::max(0, last - first + 1));
    int drawn = 0;
    for (int n = first; n <= last; ++n) {
        // Painting starts on a first page already, so newPage belongs only between pages.
        if (drawn > 0 && !device.newPage()) break;
        if (printer.PrintPage(canvas, n) < 0) break;
        ++drawn;
        bar.Advance(1);
    }
    bar.Finish();
    printer.End();
    painter.end();
    return drawn;
}
