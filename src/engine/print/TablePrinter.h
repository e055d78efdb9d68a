#pragma once
// Prints one table view: the values worked out before the first page, the page
// count, and the drawing of a page, as a table of records or one record per page.
//
// The GUI drives it in the usual order: Prepare before its print dialog, Begin
// with the printer's canvas, PrintPage for pages 1 .. Layout().pageCount, End.
// One printer lives with its view: the lines per page of the last print set
// the page range offered by the next print dialog.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/print/PrintCanvas.h"
#include "engine/print/PrintColors.h"
#include "engine/print/PrintDate.h"
#include "engine/print/PrintOptions.h"

namespace mirelo {

class Table;

// The table's font on screen.
struct DisplayFont {
    std::string face = "Arial";
    int pixelHeight = 12;  // character height in screen pixels (the sign is ignored)
    int weight = 0;
    bool italic = false;
};

// What one print job is given besides the table and its options.
struct PrintRequest {
    bool printSelection = false;  // "Selection" chosen in the print dialog
    std::string documentTitle;    // as the document shows it, e.g. "data.csv"
    PrintColors colors;
    DisplayFont displayFont;
    int screenDpiX = 96;
    int screenDpiY = 96;
    // Appended to the names of sort keys 1..3, in the table's text encoding
    // (superscript one, two, three of Windows-1252 by default).
    std::array<std::string, 3> sortMarks{" \xB9", " \xB2", " \xB3"};
    DateSource today;  // empty: the local date
};

// Values of the begin step, in device units of the printer.
struct PrintLayout {
    bool printSelection = false;
    int scaleX = 1;
    int scaleY = 1;
    CanvasFont printFont;
    int lineHeight = 0;
    int digitWidth = 0;
    int linesPerPage = 0;  // stays after the job for the next Prepare
    int recordCount = 0;
    int pageCount = 0;        // 0: nothing to print
    int lineNumberWidth = 0;  // characters, table layout with line numbers
    int totalWidth = 0;
    int labelWidth = 0;  // single-record layout
    int valueWidth = 0;  // single-record layout
};

// Settings for the print dialog, before it opens.
struct PrintDialogSetup {
    bool selectionAllowed = true;
    bool selectionPreselected = false;
    int lastPage = 0;  // 0: not known yet
};

// The title without what follows its last dot ("data.csv" prints as "data").
std::string TitleWithoutExtension(std::string_view title);
// Number of decimal digits of a count (0 has one).
int DecimalDigits(int value);

class TablePrinter {
public:
    // Screen pixels kept free inside each side of a printed cell.
    static constexpr int kCellInset = 2;

    TablePrinter(const Table& table, const PrintOptions& options) : table_(table), options_(options) {}

    PrintDialogSetup Prepare() const;
    // Works out the layout on `canvas`. 0, or nothing to print after telling the
    // user why: -1 when the margins leave no record line, -2 when the
    // single-record layout has no record. Then no page is to be printed.
    int Begin(IPrintCanvas& canvas, const PrintRequest& request);
    // Page n (1-based) in the layout the options choose; -1 when it is not a
    // page of the job begun.
    int PrintPage(IPrintCanvas& canvas, int n);
    int PrintTablePage(IPrintCanvas& canvas, int n);
    int PrintRecordPage(IPrintCanvas& canvas, int n);
    void End();

    const PrintLayout& Layout() const { return layout_; }

private:
    struct Frame {
        int x0, x1, y0;
    };
    Frame PageFrame(const IPrintCanvas& canvas) const;
    bool IsPage(int n) const { return begun_ && n >= 1 && n <= layout_.pageCount; }
    // The list index of the k-th printed record (0-based).
    int PrintedRecord(int k) const;
    std::string TitleDate() const;
    void DrawCell(IPrintCanvas& canvas, const CanvasRect& cell, std::string_view text, VAlign v, bool fill,
                  uint32_t back, uint32_t fore, bool narrowFill) const;
    void DrawFooter(IPrintCanvas& canvas, const Frame& f) const;
    // How a cell's value is placed: clipped to the cell, a cell inset from its edges.
    TextLayout CellText(VAlign v) const;
    int ScreenTextWidth(std::string_view text) const;

    const Table& table_;
    const PrintOptions& options_;
    PrintRequest request_;
    PrintLayout layout_;
    std::vector<int> selected_;
    int marginTop_ = 0, marginLeft_ = 0, marginBottom_ = 0, marginRight_ = 0;
    bool begun_ = false;
};

}  // namespace mirelo
