#include "app/FeatureCommands.h"

#include <unordered_map>

#include "app/ViewCommands.h"
#include "edit/EditCommands.h"
#include "export/ExportCommands.h"
#include "print/PrintCommands.h"
#include "search/SearchDialogCommands.h"
#include "sort/SortDialogCommands.h"

// Registering again replaces the same handlers, so tests may call it after clearing.
// A module that registers only once per program gets its handlers back from the
// first call.
void RegisterFeatureCommands() {
    static std::unordered_map<int, ViewCommandHandler> first;
    static bool recorded = false;
    RegisterPrintCommands();
    RegisterEditCommands();
    RegisterExportCommands();
    RegisterSortCommands();
    RegisterSearchCommands();
    if (!recorded) {
        recorded = true;
        first = SnapshotViewCommands();
    }
    for (const auto& [id, handler] : first)
        if (!HasViewCommand(id)) RegisterViewCommand(id, handler);
}
