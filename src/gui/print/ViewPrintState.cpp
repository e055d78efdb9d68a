#include "print/ViewPrintState.h"

#include "view/CMirelo01View.h"

ViewPrintState& PrintStateFor(CMirelo01View& view) { return view.State().print; }
