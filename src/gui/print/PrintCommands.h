#pragma once
// The print commands of a table view: Print, Print Preview, Printer Setup,
// Print Options and Colors.
#include "print/TablePrinter.h"

class CMirelo01View;
class QPrinter;
class QWidget;

// Registers the handlers of the print commands with the view command registry.
void RegisterPrintCommands();

// The program's printer: one for all views, so that the printer setup applies
// to every print and preview until the program ends.
QPrinter& ProgramPrinter();

// What a job of `view` is given besides the table: its title, the colours in
// use, the display font and resolution, the sort marks in the text encoding.
mirelo::PrintRequest MakePrintRequest(const CMirelo01View& view);

void PrintView(CMirelo01View& view);
void PrintPreviewView(CMirelo01View& view);
void ShowPrintOptions(CMirelo01View& view);
// These two belong to the program rather than to a view; the frame may call
// them with no document open.
void ShowPrinterSetup(QWidget* parent);
void ShowColors(QWidget* parent);
