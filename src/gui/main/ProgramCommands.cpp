/*
 * Builds the command table by passing one local table to each feature's Add function in turn, the
 * frame's entries first, and returns it by value for the frame's constructor.
 */
#include "gui/main/ProgramCommands.h"

#include "gui/app/CMainFrame.h"
#include "gui/doc/DocumentManager.h"
#include "gui/edit/EditCommands.h"
#include "gui/export/ExportCommands.h"
#include "gui/print/PrintCommands.h"
#include "gui/search/SearchDialogCommands.h"
#include "gui/sort/SortDialogCommands.h"
#include "gui/view/CMirelo01View.h"

CommandTable ProgramCommands() {
    CommandTable t;
    CMainFrame::AddCommands(t);
    AddDocumentCommands(t);
    AddViewCommands(t);
    AddEditCommands(t);
    AddSearchCommands(t);
    AddSortCommands(t);
    AddExportCommands(t);
    AddPrintCommands(t);
    return t;
}
