#include "app/FeatureCommands.h"

#include "edit/EditCommands.h"
#include "export/ExportCommands.h"
#include "print/PrintCommands.h"
#include "search/SearchDialogCommands.h"
#include "sort/SortDialogCommands.h"

// Registering again replaces the same handlers, so tests may call it after clearing.
void RegisterFeatureCommands() {
    RegisterPrintCommands();
    RegisterEditCommands();
    RegisterExportCommands();
    RegisterSortCommands();
    RegisterSearchCommands();
}
