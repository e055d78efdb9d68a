/*
 * Carries out the search, replace, filter, report and selection commands on a view.
 * AddSearchCommands enters them in the command table, whose handlers pass the id to
 * RunSearchCommand, which calls the matching function. A typical command asks its dialog, runs the
 * engine under a wait cursor, and then calls Done to refresh the commands and the list. Settings
 * live outside the dialogs, in the data kept for the view or the program, so Search Next can use
 * what the Search dialog stored. FilterBarOf makes the filter bar when first needed and ties its
 * signals to the engine.
 */
#include "gui/search/SearchDialogCommands.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>

#include "engine/app/CommandIds.h"
#include "engine/base/Messages.h"
#include "engine/base/Strings.h"
#include "engine/search/ApplyHeaderFilter.h"
#include "engine/search/FilterSaveRules.h"
#include "engine/search/RunReplace.h"
#include "engine/search/RunReport.h"
#include "engine/search/RunSearch.h"
#include "engine/search/SelectDuplicates.h"
#include "engine/search/SelectionTools.h"
#include "engine/table/Table.h"
#include "gui/base/CommandTable.h"
#include "gui/base/GuiContext.h"
#include "gui/base/ProgramState.h"
#include "gui/base/WaitCursor.h"
#include "gui/doc/CChildFrame.h"
#include "gui/doc/CMirelo01Doc.h"
#include "gui/doc/DocumentManager.h"
#include "gui/search/CDupliDlg.h"
#include "gui/search/CExtendedFilterDlg.h"
#include "gui/search/CFilterOptionsDlg.h"
#include "gui/search/CGotoDlg.h"
#include "gui/search/CReplaceConfirmDlg.h"
#include "gui/search/CReplaceDlg.h"
#include "gui/search/CSearchDlg.h"
#include "gui/search/HeaderFilterBar.h"
#include "gui/search/ScanWindow.h"
#include "gui/search/SearchViewData.h"
#include "gui/view/CMirelo01View.h"
#include "gui/view/TableModel.h"

using namespace mirelo;

namespace {

// After a command: the frame re-reads enabling, checks and the status panes.
void Done(CMirelo01View& view) {
    view.context().UpdateCommands();
    view.viewport()->update();
}

void RunSearchWithWait(CMirelo01View& view, const SearchSettings& s,
                       SearchDirection direction = SearchDirection::Forward) {
    Table& t = view.table();
    int row;
    {
        WaitCursor wait;
        ScanWindow window(&view);
        row = FindSearchRow(t, s, StatusRowProgress(view), &window, direction);
    }
    // Tested before the sign of the row, so that a cancelled search ends without the "End of File"
    // message.
    if (row == kSearchCancelled) return;
    // The message box comes after the wait cursor is gone.
    if (row < 0) {
        const bool back = direction == SearchDirection::Backward;
        ShowOk(t.Messages(), Str(back ? S_BEGINNING_OF_FILE : S_END_OF_FILE), Str(S_SEARCH),
               MsgIcon::Information);
        return;
    }
    // Reached only with a match, so a search that finds nothing does not clear the selection here.
    t.DeselectAll();
    t.SelectAndShow(row, 1);
}

// How many records the new search matches in the whole table, on the status bar
// (also while "End of File" is shown: the matches may lie above the focus).
void ShowMatchCount(CMirelo01View& view, const SearchSettings& s) {
    int count;
    {
        WaitCursor wait;
        ScanWindow window(&view);
        count = CountSearchMatches(view.table(), s, &window);
    }
    auto* frame = qobject_cast<QMainWindow*>(view.window());
    // The cast gives null when the view's window is no main window; there is then no status bar to
    // write to.
    if (frame && count != kSearchCancelled)
        frame->statusBar()->showMessage(QString::fromUtf8(StrFormat(Str(S_SEARCH_MATCHES), count)));
}

void HideBar(CMirelo01View& view, HeaderFilterBar& bar) {
    // This also stops the waiting timers, so no late change notice can filter again once the bar
    // is hidden.
    bar.ClearTextsQuietly();
    bar.ShowBar(false);
    view.setFocus();
}

}  // namespace

void SearchCommand(CMirelo01View& view, bool presetColumn) {
    Table& t = view.table();
    SearchViewData& data = SearchDataOf(view);
    const int preset = presetColumn ? ColumnSearchPresetPosition(t) : -1;
    // The column menu's search needs a column with a preset position and at least one record; the
    // plain Search command skips this test and opens even on an empty table.
    if (presetColumn && (preset < 0 || t.RecordCount() == 0)) return;
    // Taken from the table before each search, because the stored settings may date from another
    // encoding. The other search commands do the same.
    data.state.search.utf8 = TableIsUtf8(view);
    CSearchDlg dlg(view, data.state.search, preset);
    const bool run = dlg.exec() == QDialog::Accepted;
    // Stored whether or not the dialog was accepted; only the run below depends on that.
    data.state.search = dlg.Result();
    if (run) {
        // The count comes first, so that it already stands on the status bar if the search then
        // opens its message box.
        ShowMatchCount(view, data.state.search);
        RunSearchWithWait(view, data.state.search);
    }
    Done(view);
}

void SearchNextCommand(CMirelo01View& view) {
    SearchSettings& s = SearchDataOf(view).state.search;
    // s refers to the stored settings themselves, so the encoding written here stays with them for
    // the next search.
    s.utf8 = TableIsUtf8(view);
    RunSearchWithWait(view, s);
    Done(view);
}

void FindPreviousCommand(CMirelo01View& view) {
    SearchSettings& s = SearchDataOf(view).state.search;
    s.utf8 = TableIsUtf8(view);
    RunSearchWithWait(view, s, SearchDirection::Backward);
    Done(view);
}

void ReplaceCommand(CMirelo01View& view) {
    ReplaceSettings& settings = SearchAppStateOf(view).replace;
    CReplaceDlg dlg(view, settings);
    if (dlg.exec() != QDialog::Accepted) return;
    ReplaceConfirmer confirm(view);
    // Nothing is read back from the dialog: the run uses the same settings object the dialog was
    // given.
    const ReplaceOutcome out = RunReplace(view.table(), settings, confirm, StatusRowProgress(view));
    // How many: on the status bar, beside the "End of File" the run ends with.
    if (auto* frame = qobject_cast<QMainWindow*>(view.window()); frame && !out.cancelled)
        frame->statusBar()->showMessage(
            QString::fromUtf8(StrFormat(Str(S_REPLACEMENTS_MADE), out.replacements)));
    Done(view);
}

// Returns the view's one bar, making it on the first call. The connections are made only then, so
// later calls cannot double them and run a filter twice. The bar is a child of the view and is
// also the context of the connections, so the captured pointers are not used after either has
// gone.
HeaderFilterBar& FilterBarOf(CMirelo01View& view) {
    SearchViewData& data = SearchDataOf(view);
    if (data.filterBar) return *data.filterBar;
    auto* bar = new HeaderFilterBar(view, data.state.headerFilter);
    data.filterBar = bar;
    CMirelo01View* v = &view;
    QObject::connect(bar, &HeaderFilterBar::filterChanged, bar, [v, bar](int column) {
        {
            WaitCursor wait;
            HeaderFilterState& state = SearchDataOf(*v).state.headerFilter;
            // The options keep their own encoding flag, which has to match the table before any
            // pattern is compared.
            state.options.utf8 = TableIsUtf8(*v);
            ScanWindow window(v);
            ApplyHeaderFilter(v->table(), state, column, &window);
        }
        // The list takes the keyboard after a filter, as after any rebuild of it, but
        // not from the box the user is still typing in.
        if (v->table().RecordCount() > 0 && !bar->Typing()) v->setFocus();
        Done(*v);
    });
    QObject::connect(bar, &HeaderFilterBar::filterEditEnded, bar, [v](int) {
        FilterEditEnded(v->table());
        Done(*v);
    });
    QObject::connect(bar, &HeaderFilterBar::filterButtonClicked, bar, [v](int column) {
        HeaderFilterState& state = SearchDataOf(*v).state.headerFilter;
        CFilterOptionsDlg dlg(state.options, v);
        if (dlg.exec() != QDialog::Accepted) return;
        FilterOptions options = dlg.options();
        // The dialog's options replace the whole set, so the encoding is put in after they are
        // read.
        options.utf8 = TableIsUtf8(*v);
        {
            WaitCursor wait;
            ScanWindow window(v);
            FilterOptionsFromButton(v->table(), state, column, options, &window);
        }
        // The red marks depend on the regex and case options, which may just have changed: a text
        // that was fine as plain text can be an error as an expression.
        if (SearchViewData& data = SearchDataOf(*v); data.filterBar) data.filterBar->MarkProblems();
        Done(*v);
    });
    // The texts move with their columns, and the hidden records got or lost the
    // column's field with the others: the filter stays as it is, unless a column with a
    // text went away and the remaining texts let more records through.
    QObject::connect(
        bar, &HeaderFilterBar::columnCountChanged, bar,
        [v, bar] {
            // Reading the flag also resets it, so one lost text leads to one new run. Inserting a
            // column, or removing one without a text, ends here.
            if (!bar->TakeLostFilterText()) return;
            // The removed index may no longer exist, so the last remaining column is passed: with
            // 5 columns of which one went, that is index 3.
            ApplyHeaderFilter(v->table(), SearchDataOf(*v).state.headerFilter, v->table().ColumnCount() - 1);
            Done(*v);
        },
        // after the column operation has finished with the table
        Qt::QueuedConnection);
    // Save As drops the filter when it writes only the visible records, and the
    // document then has a new name or is unmodified: the bar goes with the filter.
    auto dropped = [v, bar] {
        // Mode 1 is the header filter. A bar still showing in another mode means the engine has
        // dropped that filter. isHidden tells only of the bar itself, so a bar inside a hidden
        // window is still dealt with.
        if (bar->isHidden() || v->table().FilterMode() == 1) return;
        DropFilterForSaveAs(v->table(), SearchDataOf(*v).state.headerFilter);
        HideBar(*v, *bar);
    };
    // Several of these signals may come from one save. The first that finds the filter gone hides
    // the bar, and the others then return at once.
    QObject::connect(view.tableModel(), &TableModel::modelWasReset, bar, dropped);
    // A view outside a document frame has no document signals to follow and relies on the model
    // reset alone.
    if (auto* frame = qobject_cast<CChildFrame*>(view.parentWidget()); frame && frame->Document()) {
        QObject::connect(frame->Document(), &CMirelo01Doc::titleChanged, bar, dropped);
        QObject::connect(frame->Document(), &CMirelo01Doc::modifiedChanged, bar, dropped);
    }
    return *bar;
}

void FilterToggleCommand(CMirelo01View& view) {
    Table& t = view.table();
    HeaderFilterBar& bar = FilterBarOf(view);
    {
        WaitCursor wait;
        // The command was refused because the extended filter, mode 2, is on: the bar and the
        // focus stay as they are.
        if (mirelo::FilterCommand(t, SearchDataOf(view).state.headerFilter) == -1 && t.FilterMode() == 2)
            return;
    }
    // The mode after the command decides, not whether the bar was showing before, so bar and table
    // cannot disagree.
    if (t.FilterMode() == 1) {
        // This drops old box contents and waiting notices; ShowBar then refills the boxes from the
        // stored state through Rebuild.
        bar.ClearTextsQuietly();
        bar.ShowBar(true);
    } else {
        HideBar(view, bar);
    }
    Done(view);
}

void FilterOptionsCommand(CMirelo01View& view) {
    if (view.table().FilterMode() == 2) return;
    HeaderFilterState& state = SearchDataOf(view).state.headerFilter;
    CFilterOptionsDlg dlg(state.options, &view);
    if (dlg.exec() != QDialog::Accepted) return;
    // Only the options are stored here and the table is not filtered again, unlike after the
    // button in the bar, so they count from the next filter run. The marks are brought up to date
    // at once, if there is a bar.
    state.options = dlg.options();
    state.options.utf8 = TableIsUtf8(view);
    if (SearchViewData& data = SearchDataOf(view); data.filterBar) data.filterBar->MarkProblems();
}

// The settings choose between selecting the matching records and putting them in a new document.
// For the latter the engine gets a factory, which stays empty when the program has set none.
void ReportCommand(CMirelo01View& view) {
    ExtendedFilterSettings& settings = SearchDataOf(view).state.extendedFilter;
    CExtendedFilterDlg dlg(view, CExtendedFilterDlg::Kind::Report, settings);
    if (dlg.exec() != QDialog::Accepted) return;
    const ReportMode mode = settings.newDocument ? ReportMode::NewDocument : ReportMode::Select;
    NewDocumentFactory factory;
    if (const auto& documents = view.context().Program().reportDocuments) {
        CMirelo01View* v = &view;
        // The program's factory is copied into the lambda and called with the view, from which the
        // source document can be found; the table handed over by the engine is not needed.
        factory = [documents, v](const Table&) { return documents(*v); };
    }
    {
        WaitCursor wait;
        ScanWindow window(&view);
        RunReport(view.table(), settings, mode, factory, &window);
    }
    Done(view);
}

void ExtendedFilterCommand(CMirelo01View& view) {
    // The two filters exclude each other: this one does not start in mode 1, and the header
    // filter's options are closed in mode 2.
    if (view.table().FilterMode() == 1) return;
    ExtendedFilterSettings& settings = SearchDataOf(view).state.extendedFilter;
    CExtendedFilterDlg dlg(view, CExtendedFilterDlg::Kind::ExtendedFilter, settings);
    if (dlg.exec() != QDialog::Accepted) return;
    {
        WaitCursor wait;
        ScanWindow window(&view);
        RunExtendedFilter(view.table(), settings, &window);
    }
    // The focus is set only after the scan window and the wait cursor are gone.
    view.setFocus();
    Done(view);
}

void CloseExtendedFilterCommand(CMirelo01View& view) {
    if (view.table().FilterMode() != 2) return;
    {
        WaitCursor wait;
        CloseExtendedFilter(view.table());
    }
    Done(view);
}

void SelectDuplicatesCommand(CMirelo01View& view) {
    Table& t = view.table();
    // A duplicate needs two records, so the dialog does not even open for fewer.
    if (t.RecordCount() < 2) return;
    // A reference to the kept choice: the dialog gets it, the run reads it, and the next dialog
    // starts from it.
    bool& caseSensitive = SearchAppStateOf(view).duplicateCaseSensitive;
    CDupliDlg dlg(view, caseSensitive);
    if (dlg.exec() != QDialog::Accepted) return;
    {
        WaitCursor wait;
        SelectDuplicates(t, caseSensitive);
    }
    Done(view);
}

void GotoRecordCommand(CMirelo01View& view) {
    CGotoDlg dlg(&view);
    if (dlg.exec() != QDialog::Accepted) return;
    GotoRecord(view.table(), dlg.value());
    Done(view);
}

void NextSelectedCommand(CMirelo01View& view) {
    NextSelectedRecord(view.table());
    Done(view);
}

void InvertSelectionCommand(CMirelo01View& view) {
    {
        WaitCursor wait;
        InvertSelection(view.table(), StatusRowProgress(view));
    }
    Done(view);
}

// Makes a function that finds the document shown by the given view and builds a new one from its
// selection. It gives null when the manager is gone, when no document has that view, or when no
// new document was made.
ReportDocumentFactory ReportDocumentsFrom(DocumentManager& documents) {
    // The factory outlives no frame: once the documents are gone it makes nothing.
    QPointer<DocumentManager> guard(&documents);
    return [guard](CMirelo01View& source) -> Table* {
        if (!guard) return nullptr;
        for (CMirelo01Doc* doc : guard->Documents()) {
            // Views are compared by address, so only the very view the report was started from
            // matches.
            if (guard->ViewOf(doc) != &source) continue;
            CMirelo01Doc* made = guard->NewFromSelection(doc);
            return made ? &made->table() : nullptr;
        }
        return nullptr;
    };
}

// True means the id is one of these commands, not that it did anything: a command may return early
// or its dialog may be closed. False leaves the id to the caller.
bool RunSearchCommand(int id, CMirelo01View& view) {
    switch (id) {
        case ID_SEARCH:
            SearchCommand(view, false);
            return true;
        case ID_SEARCH_IN_COLUMN:
            SearchCommand(view, true);
            return true;
        case ID_SEARCH_NEXT:
            SearchNextCommand(view);
            return true;
        case ID_FIND_PREVIOUS:
            FindPreviousCommand(view);
            return true;
        case ID_REPLACE:
            ReplaceCommand(view);
            return true;
        case ID_FILTER:
            FilterToggleCommand(view);
            return true;
        case ID_FILTER_OPTIONS:
            FilterOptionsCommand(view);
            return true;
        case ID_REPORT:
            ReportCommand(view);
            return true;
        case ID_EXTENDED_FILTER:
            ExtendedFilterCommand(view);
            return true;
        case ID_CLOSE_EXTENDED_FILTER:
            CloseExtendedFilterCommand(view);
            return true;
        case ID_SELECT_DUPLICATES:
            SelectDuplicatesCommand(view);
            return true;
        case ID_GOTO_RECORD:
            GotoRecordCommand(view);
            return true;
        case ID_NEXT_SELECTED:
            NextSelectedCommand(view);
            return true;
        case ID_INVERT_SELECTION:
            InvertSelectionCommand(view);
            return true;
        default:
            return false;
    }
}

void AddSearchCommands(CommandTable& t) {
    // The keys after the tab in the menu text are only shown there; the next field repeats them,
    // so the two must be changed together. A null field means the command has none.
    const CommandTexts entries[] = {
        {ID_SEARCH, "Search...\tAlt+S", "Alt+S", "search", "Search"},
        {ID_SEARCH_IN_COLUMN, "Search...", nullptr, nullptr, "Search in this column"},
        {ID_SEARCH_NEXT, "Search Next\tF3", "F3", "searchnext", "Search the next occurrence"},
        {ID_FIND_PREVIOUS, "Find Previous\tShift+F3", "Shift+F3", nullptr, "Search the previous occurrence"},
        {ID_REPLACE, "Replace...", nullptr, "replace", "Replace"},
        {ID_FILTER, "Filter", nullptr, "filter", "Show the filter bar"},
        {ID_FILTER_OPTIONS, "Filter Options...", nullptr, nullptr, "How the filter bar compares"},
        {ID_REPORT, "Report...", nullptr, "report", "Find the records that meet conditions"},
        {ID_EXTENDED_FILTER, "Extended Filter...", nullptr, "extfilter", "Filter by up to three conditions"},
        {ID_CLOSE_EXTENDED_FILTER, "Close Extended Filter", nullptr, "closeextfilter",
         "Show every record again"},
        {ID_SELECT_DUPLICATES, "Select Duplicated Records...", nullptr, nullptr, "Select repeated records"},
        {ID_GOTO_RECORD, "Goto Record...\tAlt+G", "Alt+G", nullptr, "Go to a record by number"},
        {ID_NEXT_SELECTED, "Next Selected Record\tF9", "F9", nullptr, "Go to the next selected record"},
        {ID_INVERT_SELECTION, "Invert Selection", nullptr, nullptr, "Select the unselected records"},
    };
    for (const CommandTexts& e : entries) {
        // The id is copied because the array ends with this function while the handlers live on in
        // the table. An entry also needs its case in RunSearchCommand, or choosing it does
        // nothing.
        const int id = e.id;
        t.AddView(e, [id](CMirelo01View& v) { RunSearchCommand(id, v); });
    }
}
