#pragma once
// What the Print Options dialog shows and returns, and its rules: which boxes
// are enabled, and how the margin boxes read back.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/print/PrintOptions.h"

namespace mirelo {

class Table;

enum PrintMargin : int { kMarginTop = 0, kMarginLeft = 1, kMarginBottom = 2, kMarginRight = 3 };

struct PrintOptionsForm {
    std::vector<std::string> names;  // column names in display order
    std::vector<bool> checked;       // by display position
    bool singleRecord = false;
    bool lineNumbers = false;
    bool date = true;
    bool vertSeparators = false;
    int outline = kOutlineFilled;
    std::array<std::string, 4> margins;  // top, left, bottom, right, as typed
};

struct PrintOptionsEnabling {
    bool lineNumbers = true;
    bool vertSeparators = true;
};

// Line numbers belong to the table layout only; separators show only where
// there are fills or single-record values. Disabling keeps the check marks.
PrintOptionsEnabling PrintOptionsEnablingRule(bool singleRecordChecked, int outline);

// A margin box reads as a signed decimal number; any other text is 0.
int ParseMargin(std::string_view text);
std::string FormatMargin(int value);

PrintOptionsForm OpenPrintOptionsForm(const Table& table, const PrintOptions& options);
// OK: the checked names become the print flags, the rest the options.
void StorePrintOptionsForm(const PrintOptionsForm& form, Table& table, PrintOptions& options);

}  // namespace mirelo
