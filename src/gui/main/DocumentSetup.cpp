#include "gui/main/DocumentSetup.h"

#include <QMdiSubWindow>
#include <QMenu>

#include "gui/app/CMainFrame.h"
#include "gui/doc/CChildFrame.h"
#include "gui/doc/CMirelo01Doc.h"
#include "gui/doc/DocumentManager.h"
#include "gui/search/SearchDialogCommands.h"
#include "gui/view/CMirelo01View.h"

void InstallDocumentHooks(CMainFrame& frame) {
    auto* manager = new DocumentManager(frame, &frame);
    CMainFrame* f = &frame;
    // Commands the views do not carry out themselves come back to the frame, which
    // routes them like menu commands.
    manager->runCommand = [f](int id) { f->RunCommand(id); };

    DocumentHooks hooks = manager->Hooks();
    hooks.saveAll = [manager] { manager->SaveAll(); };
    hooks.closeAll = [manager] { return manager->CloseAll(); };
    hooks.refresh = [](QMdiSubWindow* w) {
        if (auto* child = qobject_cast<CChildFrame*>(w)) child->View()->RefreshTable();
    };
    frame.SetDocumentHooks(hooks);
    // A report into a new document gets its table from the document layer.
    frame.Program().reportDocuments = ReportDocumentsFrom(*manager);

    QObject::connect(manager, &DocumentManager::documentAdded, f, [f, manager](CMirelo01Doc* doc) {
        if (CMirelo01View* view = manager->ViewOf(doc))
            QObject::connect(view, &CMirelo01View::contextMenuAboutToShow, f, &CMainFrame::UpdateMenu);
        f->UpdateCommands();
    });
    for (auto signal : {&DocumentManager::documentRemoved, &DocumentManager::documentTitleChanged,
                        &DocumentManager::documentActivated})
        QObject::connect(manager, signal, f, [f](CMirelo01Doc*) { f->UpdateCommands(); });
}
