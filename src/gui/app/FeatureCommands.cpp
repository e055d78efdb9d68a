#include "app/FeatureCommands.h"

#include "edit/EditCommands.h"
#include "export/ExportCommands.h"
#include "print/PrintCommands.h"
#include "search/SearchDialogCommands.h"
#include "sort/SortDialogCommands.h"

void RegisterFeatureCommands() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterPrintCommands();
    RegisterEditCommands();
    RegisterExportCommands();
    RegisterSortCommands();
    RegisterSearchCommands();
}
