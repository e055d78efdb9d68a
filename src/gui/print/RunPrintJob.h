#pragma once
// One print job on a paged device (a printer, a PDF file): the printer's begin
// step, the pages asked for, the end step.
#include "engine/print/TablePrinter.h"
#include "gui/base/TextCodec.h"

class QPagedPaintDevice;
namespace mirelo {
class IProgressSink;
}

struct PrintJobPages {
    int from = 0;  // 0: from the first page
    int to = 0;    // 0: to the last page
};

// The number of pages drawn, or the begin step's code (< 0; the user has been
// told why), or -10 when the device cannot be painted on. The begin step is
// tried on the device's geometry before the device is opened, so a job that
// cannot begin leaves no empty sheet or file behind. `progress`, when given,
// counts the pages.
int RunPrintJob(mirelo::TablePrinter& printer, QPagedPaintDevice& device, const mirelo::PrintRequest& request,
                const TextCodec& codec, PrintJobPages pages = {}, mirelo::IProgressSink* progress = nullptr);
