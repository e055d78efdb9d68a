#pragma once
// The print commands of a table view: Print, Print Preview, Printer Setup,
// Print Options and Colors.
#include "engine/print/TablePrinter.h"

class CMirelo01View;
class CommandTable;
class ProgramState;
class QWidget;

// Print, Print Preview and Print Options in the program's command table (Printer Setup
// and Colors are the frame's entries, calling the two functions at the end).
void AddPrintCommands(CommandTable& table);

// What a job of `view` is given besides the table: its title, the colours in
// use, the display font and resolution, the sort marks in the text encoding.
mirelo::PrintRequest MakePrintRequest(const CMirelo01View& view);

void PrintView(CMirelo01View& view);
void PrintPreviewView(CMirelo01View& view);
void ShowPrintOptions(CMirelo01View& view);
// These two belong to the program rather than to a view; the frame may call
// them with no document open.
void ShowPrinterSetup(ProgramState& program, QWidget* parent);
void ShowColors(ProgramState& program, QWidget* parent);
