/*
 * Hands back a reference, so callers change the view's state in place.
 */
#include "gui/print/ViewPrintState.h"

#include "gui/view/CMirelo01View.h"

ViewPrintState& PrintStateFor(CMirelo01View& view) { return view.State().print; }
