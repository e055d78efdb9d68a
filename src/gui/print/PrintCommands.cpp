/*
 * Carries out the print commands of a table view. Print and Print Preview both fetch the view's
 * print state, let its TablePrinter prepare, build a PrintRequest and pass it on to RunPrintJob or
 * to the preview window. Print Options edits a form made from the table and the view's options,
 * while Printer Setup and Colors change the printer and the colours held by ProgramState.
 */
#include "gui/print/PrintCommands.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QMdiSubWindow>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <memory>

#include "engine/app/CommandIds.h"
#include "gui/base/CommandTable.h"
#include "gui/base/GuiContext.h"
#include "gui/base/ProgramState.h"
#include "gui/print/CColorsDlg.h"
#include "gui/print/PrintOptionsDialog.h"
#include "gui/print/PrintPreviewWindow.h"
#include "gui/print/RunPrintJob.h"
#include "gui/print/ViewPrintState.h"
#include "gui/view/CMirelo01View.h"
#include "gui/view/ViewDocument.h"

using namespace mirelo;

PrintRequest MakePrintRequest(const CMirelo01View& view) {
    PrintRequest r;
    // The title goes through the canvas like the table's texts, so it is given
    // in the same encoding.
    const TextCodec codec = CodecOf(view);
    r.documentTitle = codec.Encode(DocumentTitle(view));
    // These marks are UTF-8 byte sequences and fit only texts in that encoding. With another
    // encoding the request keeps the marks it was constructed with.
    if (codec.encoding() == TextCodec::Encoding::Utf8) r.sortMarks = {" \xC2\xB9", " \xC2\xB2", " \xC2\xB3"};
    r.colors = view.context().Program().printColors;
    const QFont f = view.font();
    r.displayFont.face = f.family().toStdString();
    // QFontInfo gives the pixel size of the font really used; QFont::pixelSize() would be -1 for a
    // font set in points.
    r.displayFont.pixelHeight = QFontInfo(f).pixelSize();
    r.displayFont.weight = f.weight();
    r.displayFont.italic = f.italic();
    r.screenDpiX = view.logicalDpiX();
    r.screenDpiY = view.logicalDpiY();
    return r;
}

void PrintView(CMirelo01View& view) {
    ViewPrintState& state = PrintStateFor(view);
    // Comes before the dialog, because the answers decide whether a selection may be printed,
    // whether it is preselected and how many pages can be asked for.
    const PrintDialogSetup setup = state.printer.Prepare();
    QPrinter& printer = view.context().Program().Printer();
    QPrintDialog dialog(&printer, &view);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, setup.selectionAllowed);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // With a lastPage of 12 the user can choose pages 1 to 12. With 0 the upper bound becomes
    // 65535, so a page range can still be entered.
    dialog.setMinMax(1, setup.lastPage > 0 ? setup.lastPage : 0xFFFF);
    // The printer object comes from the program and keeps its settings between jobs, so the range
    // of an earlier job has to be replaced.
    printer.setPrintRange(setup.selectionPreselected ? QPrinter::Selection : QPrinter::AllPages);
    if (dialog.exec() != QDialog::Accepted) return;

    // Built only after the dialog is accepted: QPrintDialog writes the user's choices into the
    // printer, and the range and page numbers are read back from there.
    PrintRequest request = MakePrintRequest(view);
    request.printSelection = printer.printRange() == QPrinter::Selection;
    PrintJobPages pages;
    if (printer.printRange() == QPrinter::PageRange) pages = {printer.fromPage(), printer.toPage()};
    printer.setDocName(QString::fromStdString(TitleWithoutExtension(DocumentTitle(view).toStdString())));
    RunPrintJob(state.printer, printer, request, CodecOf(view), pages, view.context().ProgressSink());
}

void PrintPreviewView(CMirelo01View& view) {
    ViewPrintState& state = PrintStateFor(view);
    // The preview has no print dialog: it shows what the dialog would print as
    // it opens, the selection when more than one record is selected.
    const PrintDialogSetup setup = state.printer.Prepare();
    PrintRequest request = MakePrintRequest(view);
    request.printSelection = setup.selectionPreselected;
    // Declared outside the block so that it outlives the preview. Leaving the block runs the
    // preview's destructor, which calls End on the same TablePrinter that PrintView uses next.
    int result = QDialog::Rejected;
    {
        PrintPreviewWindow preview(state.printer, request, CodecOf(view),
                                   PreviewPaper::Of(view.context().Program().Printer()), &view);
        // A negative result means the job could not begin, and the window is then never shown.
        if (preview.Start() < 0) return;
        result = preview.exec();
    }
    // Printing from the preview closes it first: the job needs the printer.
    if (result == PrintPreviewWindow::kPrintRequested) PrintView(view);
}

void ShowPrintOptions(CMirelo01View& view) {
    ViewPrintState& state = PrintStateFor(view);
    PrintOptionsDialog dialog(OpenPrintOptionsForm(view.table(), state.options), CodecOf(view), &view);
    // The references stay valid because the handler is called only from a button of this dialog,
    // which lives until the function returns. Passing the dialog as parent puts the setup window
    // in front of it.
    dialog.SetPrinterSetup([&dialog, &view] { ShowPrinterSetup(view.context().Program(), &dialog); });
    // The form is written back to the table and the options only on OK; after Cancel both are
    // untouched.
    if (dialog.exec() == QDialog::Accepted) StorePrintOptionsForm(dialog.Form(), view.table(), state.options);
}

void ShowPrinterSetup(ProgramState& program, QWidget* parent) {
    QPageSetupDialog dialog(&program.Printer(), parent);
    dialog.exec();
}

void ShowColors(ProgramState& program, QWidget* parent) {
    CColorsDlg dialog(program.printColors, parent);
    if (dialog.exec() != QDialog::Accepted) return;
    // Stored before the callback runs, so code reached from it already finds the new colours in
    // the program state.
    program.printColors = dialog.Colors();
    if (program.printColorsChanged) program.printColorsChanged(program.printColors);
}

void AddPrintCommands(CommandTable& t) {
    t.AddView({ID_FILE_PRINT, "&Print...\tCtrl+P", "Ctrl+P", "print", "Print the table"},
              [](CMirelo01View& v) { PrintView(v); });
    t.AddView({ID_FILE_PRINT_PREVIEW, "Print Pre&view", nullptr, "preview", "Show the printed pages"},
              [](CMirelo01View& v) { PrintPreviewView(v); });
    t.AddView({ID_PRINT_OPTIONS, "Print Options...", nullptr, "printoptions", "Print Options"},
              [](CMirelo01View& v) { ShowPrintOptions(v); });
}
