#pragma once
// What printing keeps for each open table view: its print options (lost when the
// view closes) and its table printer, whose lines per page from the last job set
// the page range of the next print dialog.
#include <memory>

#include "print/PrintOptions.h"
#include "print/TablePrinter.h"

class CMirelo01View;
class QObject;

struct ViewPrintState {
    explicit ViewPrintState(const mirelo::Table& table) : printer(table, options) {}
    mirelo::PrintOptions options;
    mirelo::TablePrinter printer;  // refers to `options`, so the state never moves
};

// The state of `view`, made with the defaults on first use and dropped when the
// view is destroyed.
ViewPrintState& PrintStateFor(CMirelo01View& view);
// The state of the view at `view` if it has one (the view may be gone).
ViewPrintState* FindPrintState(const QObject* view);
