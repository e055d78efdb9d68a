/*
 * Registers export and import as view commands, tying each id and its menu text to the function
 * that runs it.
 */
#include "gui/export/ExportCommands.h"

#include "engine/app/CommandIds.h"
#include "gui/base/CommandTable.h"
#include "gui/export/ExportView.h"
#include "gui/export/ImportIntoView.h"

using namespace mirelo;

void AddExportCommands(CommandTable& t) {
    t.AddView({ID_EXPORT, "Export...", nullptr, nullptr, "Export"}, ExportView);
    t.AddView({ID_IMPORT, "Import...", nullptr, nullptr, "Add data from file"}, ImportIntoView);
}
