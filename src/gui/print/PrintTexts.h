/*
 * Gives the dialogs that set up and preview a print job their fixed English wording, as plain
 * character arrays grouped by dialog. Because the arrays are inline constexpr, the header can be
 * included by several source files without duplicate definitions at link time.
 */
#pragma once
// The captions and labels of the printing dialogs, as the program shows them.
namespace printtexts {

// Print Options
inline constexpr char kPrintOptions[] = "Print Options";
inline constexpr char kFields[] = "Fields";
inline constexpr char kAll[] = "All";
inline constexpr char kNone[] = "None";
inline constexpr char kOptions[] = "Options";
inline constexpr char kSingleRecord[] = "Single Record";
inline constexpr char kLineNumbers[] = "Line Numbers";
inline constexpr char kDate[] = "Date";
inline constexpr char kVertSeparators[] = "Vertical separators";
inline constexpr char kOutline[] = "Outline";
// Same wording as kNone but a constant of its own, so one can be reworded without touching the
// other.
inline constexpr char kOutlineNone[] = "None";
inline constexpr char kOutlineLines[] = "Lines";
inline constexpr char kOutlineFilled[] = "Filled";
inline constexpr char kMargins[] = "Margins";
// The unit is part of the label: top and bottom margins are given in text lines, left and right
// ones in characters.
inline constexpr char kTopLines[] = "Top (lines)";
inline constexpr char kLeftChars[] = "Left (chars)";
inline constexpr char kBottomLines[] = "Bottom (lines)";
inline constexpr char kRightChars[] = "Right (chars)";
inline constexpr char kPrinterSetup[] = "Printer Setup";
inline constexpr char kOk[] = "OK";
inline constexpr char kCancel[] = "Cancel";

// Colors
inline constexpr char kColors[] = "Colors";
inline constexpr char kPrintColors[] = "Print Colors";
inline constexpr char kHeader[] = "Header";
inline constexpr char kOddLines[] = "Odd lines";
inline constexpr char kEvenLines[] = "Even lines";
inline constexpr char kText[] = "Text";
inline constexpr char kColor[] = "Color";
inline constexpr char kDefault[] = "Default";
// The run of blanks on either side belongs to the string; the dots at both ends keep its full
// width visible.
inline constexpr char kSample[] = ".          Text         .";

// Print preview
inline constexpr char kPrintPreview[] = "Print Preview";
inline constexpr char kPreviewPrint[] = "Print...";
inline constexpr char kFirstPage[] = "First Page";
inline constexpr char kPreviousPage[] = "Previous Page";
inline constexpr char kNextPage[] = "Next Page";
inline constexpr char kLastPage[] = "Last Page";
inline constexpr char kZoomIn[] = "Zoom In";
inline constexpr char kZoomOut[] = "Zoom Out";
inline constexpr char kFitPage[] = "Fit Page";
inline constexpr char kClose[] = "Close";

}  // namespace printtexts
