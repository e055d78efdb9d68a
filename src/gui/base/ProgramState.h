#pragma once
// What the program keeps once for all its windows while it runs. The frame owns one and
// hands it out through GuiContext::Program(); a test's context owns its own, so nothing
// carries over from one test to the next.
#include <QPoint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/print/PrintColors.h"
#include "engine/search/SearchViewState.h"

class CMirelo01View;
class QPrinter;
namespace mirelo {
class IProcessRunner;
class Table;
}  // namespace mirelo

class ProgramState {
public:
    ProgramState();
    ~ProgramState();
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    // Replace's settings and the duplicates' Case Sensitive, shared by every view.
    mirelo::SearchAppState search;
    // The print colours in use; after the Colors dialog's OK `printColorsChanged` gets
    // them (the frame keeps them in its settings, stored at exit).
    mirelo::PrintColors printColors;
    std::function<void(const mirelo::PrintColors&)> printColorsChanged;
    // Where a report with "New Document" gets its table: the new document's, or null when
    // none could be made. Unset, the report shows the engine's "Error creating new document".
    std::function<mirelo::Table*(CMirelo01View& source)> reportDocuments;
    // The process that runs a table's script; null: the program's own.
    mirelo::IProcessRunner* scriptRunner = nullptr;
    // Where the replace confirmation was last closed in this run; centred before that.
    std::optional<QPoint> replaceConfirmAt;

    // The program's printer: one for all views, so that the printer setup applies to
    // every print and preview until the program ends. Made on first use.
    QPrinter& Printer();

private:
    std::unique_ptr<QPrinter> printer_;
};
