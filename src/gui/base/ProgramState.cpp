/*
 * Sets the default print colours and creates the shared printer on first request.
 */
#include "gui/base/ProgramState.h"

#include <QPrinter>

ProgramState::ProgramState() : printColors(mirelo::DefaultPrintColors()) {}

// Defaulted here because destroying the unique_ptr needs the complete QPrinter type.
ProgramState::~ProgramState() = default;

QPrinter& ProgramState::Printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}
