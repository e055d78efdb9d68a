#include "export/ExportCommands.h"

#include "app/CommandIds.h"
#include "app/ViewCommands.h"
#include "export/ExportView.h"
#include "export/ImportIntoView.h"

void RegisterExportCommands() {
    RegisterViewCommand(mirelo::ID_EXPORT, ExportView);
    RegisterViewCommand(mirelo::ID_IMPORT, ImportIntoView);
}
