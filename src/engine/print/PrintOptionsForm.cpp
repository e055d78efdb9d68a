/*
 * Moves the print options into a dialog form and back again. OpenPrintOptionsForm copies the
 * column names, the print flags and the options, turning margins into text; StorePrintOptionsForm
 * parses that text and writes flags and options back. Table and options stay untouched until the
 * form is stored, so dropping the form cancels the edit.
 */
#include "engine/print/PrintOptionsForm.h"

#include <charconv>
#include <cstddef>

#include "engine/table/Table.h"

namespace mirelo {

PrintOptionsEnabling PrintOptionsEnablingRule(bool singleRecordChecked, int outline) {
    PrintOptionsEnabling e;
    e.lineNumbers = !singleRecordChecked;
    e.vertSeparators = singleRecordChecked || outline == kOutlineFilled;
    return e;
}

// Surrounding blanks and one leading plus are skipped, then the whole rest must be a number: " +3
// " gives 3, while "3x" gives 0.
int ParseMargin(std::string_view text) {
    size_t b = 0;
    size_t e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    if (b < e && text[b] == '+') ++b;  // from_chars takes a minus only
    if (b == e) return 0;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data() + b, text.data() + e, value);
    // A number too large for int sets ec and so reads as 0 as well; the end check refuses trailing
    // characters.
    if (ec != std::errc() || end != text.data() + e) return 0;
    return value;
}

std::string FormatMargin(int value) { return std::to_string(value); }

PrintOptionsForm OpenPrintOptionsForm(const Table& table, const PrintOptions& options) {
    PrintOptionsForm f;
    const int n = table.ColumnCount();
    for (int p = 0; p < n; ++p) {
        f.names.push_back(table.ColumnName(p));
        f.checked.push_back(table.PrintColumnFlags()[static_cast<size_t>(p)]);
    }
    f.singleRecord = options.printSingleRecord;
    f.lineNumbers = options.printLineNumbers;
    f.date = options.printDate;
    f.vertSeparators = options.printVertSeparators;
    f.outline = options.printOutline;
    f.margins[kMarginTop] = FormatMargin(options.printMarginTop);
    f.margins[kMarginLeft] = FormatMargin(options.printMarginLeft);
    f.margins[kMarginBottom] = FormatMargin(options.printMarginBottom);
    f.margins[kMarginRight] = FormatMargin(options.printMarginRight);
    return f;
}

void StorePrintOptionsForm(const PrintOptionsForm& form, Table& table, PrintOptions& options) {
    const int n = table.ColumnCount();
    // Starts from the current flags, so entries beyond the last column keep their values.
    ColumnFlags flags = table.PrintColumnFlags();
    for (int p = 0; p < n && p < MAX_COLUMNS; ++p) {
        const auto i = static_cast<size_t>(p);
        // A position the form has no box for counts as unchecked.
        flags[i] = i < form.checked.size() && form.checked[i];
    }
    table.SetPrintColumnFlags(flags);
    options.printOutline = form.outline;
    options.printSingleRecord = form.singleRecord;
    options.printLineNumbers = form.lineNumbers;
    options.printDate = form.date;
    options.printVertSeparators = form.vertSeparators;
    options.printMarginTop = ParseMargin(form.margins[kMarginTop]);
    options.printMarginLeft = ParseMargin(form.margins[kMarginLeft]);
    options.printMarginBottom = ParseMargin(form.margins[kMarginBottom]);
    options.printMarginRight = ParseMargin(form.margins[kMarginRight]);
}

}  // namespace mirelo
