#include "sort/SortDialogCommands.h"

#include "app/CommandIds.h"
#include "app/GuiContext.h"
#include "app/ViewCommands.h"
#include "sort/CExtSortDlg.h"
#include "view/CMirelo01View.h"
#include "view/TextCodec.h"

void ShowExtendedSort(CMirelo01View& view) {
    GuiContext& ctx = view.context();
    CExtSortDlg dlg(view.table(), TextCodec::FromName(ctx.TextEncoding()), &view);
    if (dlg.exec() == QDialog::Accepted) ctx.UpdateCommands();
}

void RegisterSortCommands() { RegisterViewCommand(mirelo::ID_EXTENDED_SORT, ShowExtendedSort); }
