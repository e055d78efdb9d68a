#pragma once
// The print options of one table view. They live as long as the view and are
// saved nowhere; the printed columns are the table's printColumnFlags.

namespace mirelo {

enum PrintOutline : int { kOutlineNone = 0, kOutlineLines = 1, kOutlineFilled = 2 };

struct PrintOptions {
    bool printSingleRecord = false;    // one record per page instead of the table
    bool printLineNumbers = false;     // a column of record numbers at the left
    bool printDate = true;             // today's date in the table page title
    bool printVertSeparators = false;  // gaps between fills; " : " before single-record values
    int printOutline = kOutlineFilled;
    int printMarginTop = 2;     // lines above the title
    int printMarginLeft = 4;    // widths of the digit 0
    int printMarginBottom = 2;  // lines below the footer
    int printMarginRight = 4;   // widths of the digit 0
    bool operator==(const PrintOptions&) const = default;
};

}  // namespace mirelo
