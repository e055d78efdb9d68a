#pragma once
// The print state of a table view (its print options and table printer), kept in the
// view's own ViewState.
#include "gui/view/ViewState.h"

class CMirelo01View;

ViewPrintState& PrintStateFor(CMirelo01View& view);
