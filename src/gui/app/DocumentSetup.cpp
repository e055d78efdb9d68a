#include "app/DocumentSetup.h"

#include "app/CMainFrame.h"

// Documents join here once their classes exist; until then the frame runs without
// them and keeps New and Open disabled.
void InstallDocumentHooks(CMainFrame& frame) { frame.SetDocumentHooks(DocumentHooks{}); }
