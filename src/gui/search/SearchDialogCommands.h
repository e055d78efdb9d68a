#pragma once
// The search, replace, filter and selection commands of a table view: each opens
// its dialog (where it has one) and hands the result to the engine.
#include <functional>

namespace mirelo {
class Table;
}
class CMirelo01View;
class CommandTable;
class DocumentManager;
class HeaderFilterBar;

// Their entries in the program's command table, each carried out by RunSearchCommand.
void AddSearchCommands(CommandTable& table);
// Carries out one of the commands below on `view`; false when `id` is none of them.
bool RunSearchCommand(int id, CMirelo01View& view);

void SearchCommand(CMirelo01View& view, bool presetColumn);  // "Search...", column "Search..."
void SearchNextCommand(CMirelo01View& view);
void FindPreviousCommand(CMirelo01View& view);  // Search Next upwards
void ReplaceCommand(CMirelo01View& view);
void FilterToggleCommand(CMirelo01View& view);  // "Filter": the bar on or off
void FilterOptionsCommand(CMirelo01View& view);
void ReportCommand(CMirelo01View& view);
void ExtendedFilterCommand(CMirelo01View& view);
void CloseExtendedFilterCommand(CMirelo01View& view);
void SelectDuplicatesCommand(CMirelo01View& view);
void GotoRecordCommand(CMirelo01View& view);
void NextSelectedCommand(CMirelo01View& view);
void InvertSelectionCommand(CMirelo01View& view);

// The view's filter bar, made (hidden) on first use and wired to the engine.
HeaderFilterBar& FilterBarOf(CMirelo01View& view);

// Where a report with "New Document" gets its table (ProgramState::reportDocuments).
using ReportDocumentFactory = std::function<mirelo::Table*(CMirelo01View& source)>;
// A factory over the document layer: a new document named after the source's, as
// New Document from Selection makes it (the report clears the selection first, so
// the new document starts with the columns only).
ReportDocumentFactory ReportDocumentsFrom(DocumentManager& documents);
