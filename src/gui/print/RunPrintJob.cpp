#include "print/RunPrintJob.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "print/QtPrintCanvas.h"

int RunPrintJob(mirelo::TablePrinter& printer, QPagedPaintDevice& device, const mirelo::PrintRequest& request,
                const TextCodec& codec, PrintJobPages pages, bool abortOnFailure) {
    QPainter painter;
    if (!painter.begin(&device)) return -10;
    QtPrintCanvas canvas(painter, codec);
    const int rc = printer.Begin(canvas, request);
    if (rc < 0) {
        printer.End();
        if (abortOnFailure)
            if (auto* p = dynamic_cast<QPrinter*>(&device)) p->abort();
        painter.end();
        return rc;
    }
    const int count = printer.Layout().pageCount;
    const int first = std::max(1, pages.from);
    const int last = pages.to > 0 ? std::min(count, pages.to) : count;
    int drawn = 0;
    for (int n = first; n <= last; ++n) {
        if (drawn > 0 && !device.newPage()) break;
        if (printer.PrintPage(canvas, n) < 0) break;
        ++drawn;
    }
    printer.End();
    painter.end();
    return drawn;
}
