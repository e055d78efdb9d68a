#pragma once
// The application's print colours while the program runs. The main frame loads
// them from its settings at start-up (SetPrintColors) and saves them when they
// change (the handler, called after the Colors dialog's OK).
#include <functional>

#include "print/PrintColors.h"

const mirelo::PrintColors& PrintColorsInUse();
void SetPrintColors(const mirelo::PrintColors& colors);
// Called with the new colours each time the user confirms the Colors dialog.
void SetPrintColorsChangedHandler(std::function<void(const mirelo::PrintColors&)> handler);
void NotifyPrintColorsChanged();
