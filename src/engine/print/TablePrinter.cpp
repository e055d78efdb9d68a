/*
 * Prints a table view on a canvas, either as rows under a heading or as one record per page. Begin
 * measures the font and fills layout_, the clamped margins and the selected indices; PrintPage
 * then draws a numbered page from these stored values without measuring again. All vertical
 * positions are multiples of the line height, and the page height Begin reserves has to match what
 * the page methods and DrawFooter use. Each drawing method saves the canvas state and restores it
 * before it returns normally.
 */
#include "engine/print/TablePrinter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/base/Messages.h"
#include "engine/base/Strings.h"
#include "engine/table/Table.h"

namespace mirelo {
namespace {

constexpr uint32_t kBlack = 0;
constexpr CanvasPen kSolidPen{PenStyle::Solid, kBlack};
constexpr CanvasPen kDottedPen{PenStyle::Dotted, kBlack};

// a * b / c rounded to the nearest, halves away from zero.
int MulDivRound(int a, int b, int c) {
    if (c == 0) return 0;
    // The product is taken in 64 bits, so two large int factors do not overflow before the
    // division.
    int64_t p = static_cast<int64_t>(a) * b;
    const bool negative = (p < 0) != (c < 0);
    const int64_t ap = p < 0 ? -p : p;
    const int64_t ac = c < 0 ? -static_cast<int64_t>(c) : c;
    // Adding half the divisor rounds the quotient: 13 * 72 / 96 is 9.75, and (936 + 48) / 96 gives
    // 10.
    const int64_t q = (ap + ac / 2) / ac;
    return static_cast<int>(negative ? -q : q);
}

// The ratio of printer to screen resolution. Never below 1: a device coarser
// than the screen (a low-resolution preview, a high-resolution screen) would
// otherwise give zero and squash every column to nothing.
int Scale(int deviceDpi, int screenDpi) {
    if (screenDpi <= 0) return std::max(1, deviceDpi / 96);
    // Whole-number division keeps the ratio an integer: 600 dpi over 96 dpi gives 6.
    return std::max(1, deviceDpi / screenDpi);
}

// Margins are taken as typed, but a layout with millions of lines of margin
// would only overflow its arithmetic; beyond this nothing of the page is left
// to see anyway.
constexpr int kMarginLimit = 10000;
int LayoutMargin(int typed) { return std::clamp(typed, -kMarginLimit, kMarginLimit); }

}  // namespace

std::string TitleWithoutExtension(std::string_view title) {
    size_t slash = title.find_last_of("/\\");
    size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    size_t dot = title.rfind('.');
    // A dot in a folder name or at the start of the file name is no extension: "a.b/c" and ".rc"
    // stay whole, while "x/data.csv" becomes "x/data".
    if (dot == std::string_view::npos || dot <= nameStart) return std::string(title);
    return std::string(title.substr(0, dot));
}

int DecimalDigits(int value) {
    // Widened before negating, because the smallest int has no positive counterpart in int.
    int64_t v = value < 0 ? -static_cast<int64_t>(value) : value;
    int d = 1;
    while (v >= 10) {
        v /= 10;
        ++d;
    }
    return d;
}

// Uses the layout left by the last Begin, so the last page is only set once a layout has been
// measured. It counts all records, whether or not a selection will be printed.
PrintDialogSetup TablePrinter::Prepare() const {
    PrintDialogSetup s;
    s.selectionAllowed = true;
    s.selectionPreselected = table_.SelectedCount() > 1;
    const int lpp = layout_.linesPerPage;
    if (lpp > 0) {
        const int items = table_.RecordCount();
        s.lastPage = options_.printSingleRecord ? items : std::max(1, (items + lpp - 1) / lpp);
    }
    return s;
}

int TablePrinter::ScreenTextWidth(std::string_view text) const {
    // Without a screen font (engine-only use) a fixed average glyph width stands in.
    return table_.textWidth ? table_.textWidth(text) : static_cast<int>(text.size()) * 7;
}

int TablePrinter::Begin(IPrintCanvas& canvas, const PrintRequest& request) {
    request_ = request;
    begun_ = false;
    PrintLayout& L = layout_;
    L = PrintLayout{};

    // The clamped copies serve the layout; options_ keeps the typed values, which the warning
    // further down shows.
    marginTop_ = LayoutMargin(options_.printMarginTop);
    marginLeft_ = LayoutMargin(options_.printMarginLeft);
    marginBottom_ = LayoutMargin(options_.printMarginBottom);
    marginRight_ = LayoutMargin(options_.printMarginRight);

    L.printSelection = request.printSelection;
    L.scaleX = Scale(canvas.DpiX(), request.screenDpiX);
    L.scaleY = Scale(canvas.DpiY(), request.screenDpiY);

    const DisplayFont& df = request.displayFont;
    const int screenDpiY = request.screenDpiY > 0 ? request.screenDpiY : 96;
    L.printFont.face = df.face;
    // Pixels become whole points, then tenths: a height of -12 at 96 dpi gives 9 points, stored as
    // 90. The sign of the pixel height does not matter.
    L.printFont.pointTenths = 10 * MulDivRound(std::abs(df.pixelHeight), 72, screenDpiY);
    L.printFont.weight = df.weight;
    L.printFont.italic = df.italic;

    canvas.SaveState();
    // The font must be set before anything is measured, since line height, digit width and
    // separator width all come from the current font.
    canvas.SetFont(L.printFont);
    const FontMetrics m = canvas.Metrics();
    L.lineHeight = m.height + m.externalLeading;
    // Makes room at the bottom of each row for the dotted line drawn there.
    if (options_.printOutline == kOutlineLines) L.lineHeight += 2 * L.scaleY;
    L.digitWidth = canvas.TextWidth("0");

    // Six lines besides the margins: four from the title to the first record, two for the footer.
    // A page 6000 units high with a line height of 100 and margins of 2 and 2 keeps 10 lines back
    // and holds 50 records.
    const int reserved = marginTop_ + marginBottom_ + 6;
    L.linesPerPage = L.lineHeight > 0 ? static_cast<int>((static_cast<int64_t>(canvas.PageHeight()) -
                                                          static_cast<int64_t>(L.lineHeight) * reserved) /
                                                         L.lineHeight)
                                      : 0;

    selected_.clear();
    if (L.printSelection) {
        // The indices are copied here, so every page of this run uses the same list and the count
        // matches it.
        selected_ = table_.SelectedIndices();
        L.recordCount = static_cast<int>(selected_.size());
    } else {
        L.recordCount = table_.RecordCount();
    }

    const int columns = std::min(table_.ColumnCount(), MAX_COLUMNS);
    if (!options_.printSingleRecord) {
        // Rounds up: 101 records at 50 lines take 3 pages. An empty table still gets one page with
        // title and heading.
        if (L.linesPerPage > 0)
            L.pageCount = std::max(1, (L.recordCount + L.linesPerPage - 1) / L.linesPerPage);
        int64_t sum = 0;
        for (int p = 0; p < columns; ++p)
            if (table_.PrintColumnFlags()[static_cast<size_t>(p)])
                sum += table_.ColumnAt(table_.DisplayToColumnIndex(p)).width;
        L.totalWidth = static_cast<int>(sum * L.scaleX);
        if (options_.printLineNumbers) {
            // Room for the largest number plus three digit widths: 250 records give 6.
            L.lineNumberWidth = DecimalDigits(L.recordCount) + 3;
            L.totalWidth += L.lineNumberWidth * L.digitWidth;
        }
    } else {
        L.pageCount = L.recordCount;
        const int separator = canvas.TextWidth(Str(S_PRINT_VALUE_SEPARATOR));
        int widestName = 0;
        int widestColumn = 0;
        for (int p = 0; p < columns; ++p) {
            if (!table_.PrintColumnFlags()[static_cast<size_t>(p)]) continue;
            // The four extra letters leave space between the longest name and the value column.
            widestName = std::max(widestName, ScreenTextWidth(table_.ColumnName(p) + "MMMM"));
            widestColumn = std::max(widestColumn, table_.ColumnAt(table_.DisplayToColumnIndex(p)).width);
        }
        L.labelWidth = widestName * L.scaleX;
        // Name and column widths are screen pixels and need scaling; the separator was measured on
        // the canvas and is already in device units.
        L.valueWidth = widestColumn * L.scaleX + separator;
        L.totalWidth = L.labelWidth + L.valueWidth;
    }
    // Restored before the early returns below, so a refused run leaves the canvas as it was.
    canvas.RestoreState();

    // The page frame needs at least one record line between title and footer;
    // without one there is no layout (and the page count would divide by zero).
    if (L.linesPerPage <= 0) {
        L.pageCount = 0;
        ShowOk(table_.Messages(),
               StrFormat(Str(S_PRINT_NO_RECORD_LINE), options_.printMarginTop, options_.printMarginBottom),
               {}, MsgIcon::Warning);
        return -1;
    }
    // A record page needs a record to show, whereas the table layout can print an empty page.
    if (options_.printSingleRecord && L.recordCount == 0) {
        ShowOk(table_.Messages(), Str(S_PRINT_NO_RECORD), {}, MsgIcon::Information);
        return -2;
    }
    begun_ = true;
    return 0;
}

// Leaves layout_ in place, where Prepare still reads it.
void TablePrinter::End() { begun_ = false; }

int TablePrinter::PrintPage(IPrintCanvas& canvas, int n) {
    return options_.printSingleRecord ? PrintRecordPage(canvas, n) : PrintTablePage(canvas, n);
}

// Side margins count digit widths and the top margin counts lines. With a digit width of 40,
// margins of 4 and a page 4800 wide, the frame runs from 160 to 4640.
TablePrinter::Frame TablePrinter::PageFrame(const IPrintCanvas& canvas) const {
    Frame f;
    f.x0 = marginLeft_ * layout_.digitWidth;
    f.x1 = canvas.PageWidth() - marginRight_ * layout_.digitWidth;
    f.y0 = marginTop_ * layout_.lineHeight;
    return f;
}

// Maps a zero-based place in print order to a table record. With records 4 and 9 selected, place 1
// gives 9; `k` must be below recordCount.
int TablePrinter::PrintedRecord(int k) const {
    return layout_.printSelection ? selected_[static_cast<size_t>(k)] : k;
}

std::string TablePrinter::TitleDate() const {
    const std::tm date = request_.today ? request_.today() : LocalDateNow();
    return FormatDate(date, Str(S_PRINT_TITLE_DATE));
}

// Without a fill the caller's text colour stays in force, so `back` and `fore` only matter for
// filled cells. The narrowed fill leaves the text rectangle at full width.
void TablePrinter::DrawCell(IPrintCanvas& canvas, const CanvasRect& cell, std::string_view text, VAlign v,
                            bool fill, uint32_t back, uint32_t fore, bool narrowFill) const {
    if (fill) {
        CanvasRect r = cell;
        // The gap on the right is what separates filled cells.
        if (narrowFill) r.right -= 2 * layout_.scaleX;
        // In a very narrow cell the gap can use up the whole width, and then there is nothing to
        // fill.
        if (r.right > r.left && r.bottom > r.top) canvas.FillRect(r, back);
        canvas.SetTextColor(fore);
    }
    canvas.DrawTextInRect(cell, text, CellText(v));
}

TextLayout TablePrinter::CellText(VAlign v) const {
    // A little room on both sides keeps neighbouring values apart, and a value cut
    // at its column's edge says so.
    return TextLayout{HAlign::Left, v, true, kCellInset * layout_.scaleX, true};
}

void TablePrinter::DrawFooter(IPrintCanvas& canvas, const Frame& f) const {
    const int lh = layout_.lineHeight;
    // The rows may have left the dotted pen selected.
    canvas.SetPen(kSolidPen);
    // Placed by linesPerPage and not by the rows drawn, so the footer stays at the same height on
    // a short last page. With a line height of 100, 50 lines and a top margin of 2, the rule lies
    // at 5650 and the text ends at 5800.
    const int yf = lh * (layout_.linesPerPage + marginTop_ + 4) + lh / 2;
    canvas.DrawLine(f.x0, yf, f.x1, yf);
    const CanvasRect r{f.x0, yf + lh / 2, f.x1, yf + lh / 2 + lh};
    canvas.DrawTextInRect(r, Str(S_PRINT_FOOTER), TextLayout{HAlign::Left, VAlign::Center, false});
}

int TablePrinter::PrintTablePage(IPrintCanvas& canvas, int n) {
    // Checked before the state is saved, so a refused page leaves nothing to restore.
    if (!IsPage(n)) return -1;
    const PrintLayout& L = layout_;
    const PrintColors& colors = request_.colors;
    const Frame f = PageFrame(canvas);
    const int lh = L.lineHeight;
    const bool filled = options_.printOutline == kOutlineFilled;
    const bool narrow = options_.printVertSeparators;

    canvas.SaveState();
    canvas.SetFont(L.printFont);
    canvas.SetTransparentBackground();
    canvas.SetPen(kSolidPen);
    canvas.SetTextColor(kBlack);

    int first = -1;
    int last = -1;
    // Both ends are zero-based and inclusive. Page 3 of 120 records at 50 lines covers 100 to 119,
    // titled 101 to 120; with no records both stay -1, the title shows 0 and the row loop does not
    // run.
    if (L.recordCount > 0) {
        first = (n - 1) * L.linesPerPage;
        last = std::min(L.recordCount - 1, first + L.linesPerPage - 1);
    }

    std::string title =
        StrFormat(Str(S_PRINT_TABLE_TITLE), TitleWithoutExtension(request_.documentTitle).c_str(),
                  Str(S_PAGE), n, L.pageCount, Str(S_RECORD), first + 1, last + 1, L.recordCount);
    if (options_.printDate) title += TitleDate();
    canvas.DrawText(f.x0, f.y0, title);

    int y = f.y0 + lh * 3 / 2;
    canvas.DrawLine(f.x0, y, f.x1, y);

    // The cells of one row: the number cell, then one per printed column that
    // starts left of the right edge, clipped there.
    const bool numbers = options_.printLineNumbers;
    const int numberRight = std::min(f.x0 + L.lineNumberWidth * L.digitWidth, f.x1);
    const int columns = std::min(table_.ColumnCount(), MAX_COLUMNS);
    struct Cell {
        int position;
        int colIndex;
        int left;
        int right;
    };
    // Worked out once per page, so heading and rows share the same edges.
    std::vector<Cell> cells;
    {
        int64_t x = f.x0 + static_cast<int64_t>(numbers ? L.lineNumberWidth * L.digitWidth : 0);
        for (int p = 0; p < columns && x < f.x1; ++p) {
            if (!table_.PrintColumnFlags()[static_cast<size_t>(p)]) continue;
            const int c = table_.DisplayToColumnIndex(p);
            // Kept in 64 bits until clipped to the frame, so wide columns cannot overflow the
            // running position.
            const int64_t w = static_cast<int64_t>(table_.ColumnAt(c).width) * L.scaleX;
            cells.push_back({p, c, static_cast<int>(x), static_cast<int>(std::min<int64_t>(x + w, f.x1))});
            x += w;
        }
    }

    y += lh / 2;
    if (numbers && f.x0 < f.x1)
        DrawCell(canvas, {f.x0, y, numberRight, y + lh}, Str(S_NUMBER_ABBR), VAlign::Center, filled,
                 colors.backHead, colors.foreHead, narrow);
    for (const Cell& cell : cells) {
        std::string name = table_.ColumnName(cell.position);
        // Sort keys hold column indices, not display positions. The first matching key decides the
        // mark, so a column gets at most one.
        for (size_t k = 0; k < 3; ++k) {
            if (table_.SortColumns()[k] == cell.colIndex) {
                name += request_.sortMarks[k];
                break;
            }
        }
        DrawCell(canvas, {cell.left, y, cell.right, y + lh}, name, VAlign::Top, filled, colors.backHead,
                 colors.foreHead, narrow);
    }

    y += lh * 3 / 2;
    canvas.DrawLine(f.x0, y, f.x1, y);

    const bool lines = options_.printOutline == kOutlineLines;
    if (lines) canvas.SetPen(kDottedPen);
    // The dotted lines stop at the table's right edge, or at the frame if the table is wider.
    const int dottedRight =
        static_cast<int>(std::min<int64_t>(static_cast<int64_t>(f.x0) + L.totalWidth, f.x1));

    for (int r = first; r >= 0 && r <= last; ++r) {
        const int t = r - first + 1;
        // Counted from the top of the page, so each page begins with the odd colours.
        const bool odd = t % 2 == 1;
        const uint32_t back = odd ? colors.backOdd : colors.backEven;
        const uint32_t fore = odd ? colors.foreOdd : colors.foreEven;
        const Record& record = table_.RecordAt(PrintedRecord(r));
        // Computed from the row's place each time, so halves lost to rounding in the heading do
        // not shift the records.
        y = lh * (marginTop_ + (r - first) + 4);
        // The number is the place in print order; for a selection it differs from the record's
        // number in the table.
        if (numbers && f.x0 < f.x1)
            DrawCell(canvas, {f.x0, y, numberRight, y + lh}, std::to_string(r + 1), VAlign::Center, filled,
                     back, fore, narrow);
        for (const Cell& cell : cells) {
            // A record may hold fewer fields than the table has columns; the missing ones print as
            // empty cells.
            std::string_view field = static_cast<size_t>(cell.colIndex) < record.size()
                                         ? record.Field(static_cast<size_t>(cell.colIndex))
                                         : std::string_view{};
            DrawCell(canvas, {cell.left, y, cell.right, y + lh}, field, VAlign::Center, filled, back, fore,
                     narrow);
        }
        // Drawn above each row but the first, inside the extra height Begin added to the row
        // before it.
        if (lines && t > 1) canvas.DrawLine(f.x0, y - 2 * L.scaleY, dottedRight, y - 2 * L.scaleY);
    }

    DrawFooter(canvas, f);
    canvas.RestoreState();
    return 0;
}

int TablePrinter::PrintRecordPage(IPrintCanvas& canvas, int n) {
    if (!IsPage(n)) return -1;
    const PrintLayout& L = layout_;
    const PrintColors& colors = request_.colors;
    const int lh = L.lineHeight;

    canvas.SaveState();
    canvas.SetFont(L.printFont);
    canvas.SetTransparentBackground();
    const Frame f = PageFrame(canvas);

    // The title below shows this table index plus one beside the page number, so a selected record
    // keeps its own number.
    const int i = PrintedRecord(n - 1);
    const Record& record = table_.RecordAt(i);

    canvas.SetPen(kSolidPen);
    canvas.SetTextColor(kBlack);

    const std::string title =
        StrFormat(Str(S_PRINT_RECORD_TITLE), TitleWithoutExtension(request_.documentTitle).c_str(),
                  Str(S_RECORD), i + 1, Str(S_PAGE), n, L.pageCount);
    canvas.DrawTextInRect({f.x0, f.y0, f.x1, f.y0 + lh}, title,
                          TextLayout{HAlign::Left, VAlign::Center, false});

    int y = f.y0 + lh * 3 / 2;
    canvas.DrawLine(f.x0, y, f.x1, y);

    const bool lines = options_.printOutline == kOutlineLines;
    const bool filled = options_.printOutline == kOutlineFilled;
    if (lines) canvas.SetPen(kDottedPen);

    y += lh / 2;
    int t = 1;
    const int columns = std::min(table_.ColumnCount(), MAX_COLUMNS);
    const int labelRight = f.x0 + L.labelWidth;
    const int valueRight = labelRight + L.valueWidth;
    // Fields beyond linesPerPage are not printed, as each record has exactly one page.
    for (int p = 0; p < columns && t <= L.linesPerPage; ++p) {
        if (!table_.PrintColumnFlags()[static_cast<size_t>(p)]) continue;
        const size_t c = static_cast<size_t>(table_.DisplayToColumnIndex(p));
        std::string value;
        // The text separator stands in for the gap that separates label and value when they are
        // filled.
        if (!filled && options_.printVertSeparators) value = Str(S_PRINT_VALUE_SEPARATOR);
        if (c < record.size()) value += record.Field(c);
        const CanvasRect label{f.x0, y, labelRight, y + lh};
        const CanvasRect cell{labelRight, y, valueRight, y + lh};
        if (filled) {
            const bool odd = t % 2 == 1;
            const uint32_t back = odd ? colors.backOdd : colors.backEven;
            CanvasRect labelFill = label;
            // Only the label's fill is shortened, which puts the gap between name and value.
            if (options_.printVertSeparators) labelFill.right -= 2 * L.scaleX;
            if (labelFill.right > labelFill.left) canvas.FillRect(labelFill, back);
            if (cell.right > cell.left) canvas.FillRect(cell, back);
            canvas.SetTextColor(odd ? colors.foreOdd : colors.foreEven);
        }
        const TextLayout centred = CellText(VAlign::Center);
        canvas.DrawTextInRect(label, table_.ColumnName(p), centred);
        canvas.DrawTextInRect(cell, value, centred);
        ++t;
        y += lh;
        // `y` has already moved to the next row, so the line falls in the bottom strip of the row
        // just drawn.
        if (lines && p < table_.ColumnCount() - 1)
            canvas.DrawLine(f.x0, y - 2 * L.scaleY, f.x0 + L.totalWidth, y - 2 * L.scaleY);
    }

    DrawFooter(canvas, f);
    canvas.RestoreState();
    return 0;
}

}  // namespace mirelo
