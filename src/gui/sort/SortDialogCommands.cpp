/*
 * Registers the sort commands and opens the Extended Sort dialog. Commands that sort at once pass
 * a closure to the view's RunSort, which runs it under a wait cursor, then repaints the header and
 * updates the command states. The dialog sorts by itself, outside RunSort.
 */
#include "gui/sort/SortDialogCommands.h"

#include "engine/app/CommandIds.h"
#include "engine/sort/SortCommands.h"
#include "engine/sort/SortKind.h"
#include "gui/base/CommandTable.h"
#include "gui/base/GuiContext.h"
#include "gui/sort/CExtSortDlg.h"
#include "gui/view/CMirelo01View.h"
#include "gui/view/ViewDocument.h"

void ShowExtendedSort(CMirelo01View& view) {
    GuiContext& ctx = view.context();
    CExtSortDlg dlg(view.table(), CodecOf(view), &view);
    // The dialog has already sorted when it returns Accepted, so just the command states are left
    // to update.
    if (dlg.exec() == QDialog::Accepted) ctx.UpdateCommands();
}

using namespace mirelo;

void AddSortCommands(CommandTable& t) {
    t.AddView({ID_EXTENDED_SORT, "Extended Sort...", nullptr, "extsort", "Sort by up to three columns"},
              ShowExtendedSort);
    t.AddView({ID_RESORT, "Re-Sort", nullptr, "resort", "Sort again by the current keys"},
              [](CMirelo01View& v) { v.RunSort([&v] { ReSort(v.table()); }); });
    t.AddView({ID_FULL_SORT, "Full Sort", nullptr, nullptr, "Sort by every column"},
              [](CMirelo01View& v) { v.RunSort([&v] { FullSortCommand(v.table()); }); });
    t.AddView({ID_NO_SORT, "No Sort", nullptr, nullptr, "Forget the sort keys"},
              [](CMirelo01View& v) { v.RunSort([&v] { NoSort(v.table()); }); });
    t.AddView({ID_SORT_HELP, "Sort Help...", nullptr, nullptr, "How to sort"},
              [](CMirelo01View& v) { ShowSortHelp(v.table().Messages()); });
    // The kinds of the header's "Sort" menu, for the column under the last click.
    for (int kind = kSortGeneric; kind <= kSortNone; ++kind) {
        const int id = SortKindCommand(kind);
        // The id is captured by value because the handler runs long after this loop. sortMenuCtrl
        // holds whether Ctrl was down when the context menu was opened.
        t.AddView({id, SortKindName(kind), nullptr, nullptr, "Sort kind"}, [id](CMirelo01View& v) {
            v.RunSort([&v, id] { SortMenuChoice(v.table(), id, v.sortMenuCtrl); });
        });
    }
}
