#include "export/ExportCommands.h"

#include "app/CommandIds.h"
#include "app/CommandTable.h"
#include "export/ExportView.h"
#include "export/ImportIntoView.h"

using namespace mirelo;

void AddExportCommands(CommandTable& t) {
    t.AddView({ID_EXPORT, "Export...", nullptr, nullptr, "Export"}, ExportView);
    t.AddView({ID_IMPORT, "Import...", nullptr, nullptr, "Add data from file"}, ImportIntoView);
}
