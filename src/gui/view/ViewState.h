#pragma once
// What one table view keeps for the features that act on it: owned by the view, so it
// lives and dies with it.
#include "engine/print/PrintOptions.h"
#include "engine/print/TablePrinter.h"

// Printing: the view's print options (lost when the view closes) and its table printer,
// whose lines per page from the last job set the page range of the next print dialog.
struct ViewPrintState {
    explicit ViewPrintState(const mirelo::Table& table) : printer(table, options) {}
    mirelo::PrintOptions options;
    mirelo::TablePrinter printer;  // refers to `options`, so the state never moves
};

struct ViewState {
    explicit ViewState(const mirelo::Table& table) : print(table) {}
    ViewPrintState print;
};
