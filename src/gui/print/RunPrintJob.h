#pragma once
// One print job on a paged device (a printer, the preview's printer, a PDF
// file): the printer's begin step, the pages asked for, the end step.
#include "print/TablePrinter.h"
#include "view/TextCodec.h"

class QPagedPaintDevice;

struct PrintJobPages {
    int from = 0;  // 0: from the first page
    int to = 0;    // 0: to the last page
};

// The number of pages drawn, or the begin step's code (< 0; the user has been
// told why), or -10 when the device cannot be painted on. With
// `abortOnFailure` a printer whose job could not begin is aborted, so that no
// empty sheet comes out.
int RunPrintJob(mirelo::TablePrinter& printer, QPagedPaintDevice& device, const mirelo::PrintRequest& request,
                const TextCodec& codec, PrintJobPages pages = {}, bool abortOnFailure = false);
