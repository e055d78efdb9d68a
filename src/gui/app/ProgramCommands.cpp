/*
 * Builds the command table by passing one table to the frame and then to each feature in turn;
 * every call of ProgramCommands() builds a new one.
 */
#include "app/ProgramCommands.h"

#include "app/CMainFrame.h"
#include "doc/DocumentManager.h"
#include "edit/EditCommands.h"
#include "export/ExportCommands.h"
#include "print/PrintCommands.h"
#include "search/SearchDialogCommands.h"
#include "sort/SortDialogCommands.h"
#include "view/CMirelo01View.h"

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
