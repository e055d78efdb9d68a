// mirelo-cli info FILE: columns with width and sort key, direction, record count,
// detected save format.
#include <cstdio>
#include <string>

#include "cli/BuiltinCommands.h"
#include "cli/CliRunSteps.h"
#include "engine/sort/SortKind.h"

namespace mirelo::cli {

namespace {

// A key's kind; "None" is no kind a key can have.
const char* KindName(int kind) { return kind == kSortNone ? "" : SortKindName(kind); }

// Values other than 1 and 2 fall to the default, so 0 and an unexpected number both read as
// "Standard CSV"; RunInfo prints the number beside the name.
const char* FormatName(int f) {
    switch (f) {
        case 1:
            return "Extra CSV";
        case 2:
            return "CSV + CSV1";
        default:
            return "Standard CSV";
    }
}

}  // namespace

// The report is gathered in one string and written at the end, so a failed load or option prints
// none of it.
int RunInfo(CliRun& run) {
    HeaderDetails details;
    if (LoadInput(run, &details)) return 1;
    // Options run before the table is described, so the sort keys and direction shown are those
    // after --sort, not those the file came with.
    if (int r = ApplyFeatures(run)) return r;
    const Table& t = run.table;
    std::string out;
    out += "File: " + run.inPath + "\n";
    out += "Save format: " + std::to_string(t.SaveFormat()) + " (" + FormatName(t.SaveFormat()) + ")\n";
    out += "Records: " + std::to_string(t.RecordCount()) + "\n";
    out += "Columns: " + std::to_string(t.ColumnCount()) + "\n";
    for (int p = 0; p < t.ColumnCount(); ++p) {
        // Two numberings meet here: p is the place on display, c the column's own index.
        // ColumnName takes p, while ColumnAt and the sort keys go by c.
        int c = t.DisplayToColumnIndex(p);
        out += "  " + std::to_string(p + 1) + ". " + t.ColumnName(p) + "  width " +
               std::to_string(t.ColumnAt(c).width);
        for (int k = 0; k < 3; ++k) {
            // The slot number k is the key's rank, so a match at k = 0 prints as "sort key 1". The
            // kind sits in the same slot of SortKinds.
            if (t.SortColumns()[static_cast<size_t>(k)] != c) continue;
            int kind = t.SortKinds()[static_cast<size_t>(k)];
            out += "  sort key " + std::to_string(k + 1) + ", kind " + std::to_string(kind) + " (" +
                   KindName(kind) + ")";
            break;
        }
        out += "\n";
    }
    out += std::string("Direction: ") + (t.SortDescending() ? "descending" : "ascending") + "\n";
    // The file's format as it was read.
    const FileFormat& f = t.fileFormat;
    out += "Delimiter: " + FormatCharText(f.chars.delimiter) + "\n";
    out += "Header delimiter: " + FormatCharText(f.chars.headerDelimiter) + "\n";
    out += "Quote: " + FormatCharText(f.chars.quote) + "\n";
    out += "Format detected: " + std::string(t.origin.charsDetected ? "yes" : "no") + "\n";
    out += "Encoding: " + FileEncodingName(f) + "\n";
    out += std::string("Byte order mark: ") + (f.bom == ByteOrderMark::None ? "no" : "yes") + "\n";
    out += std::string("Line end: ") + LineEndName(f.lineEnd) +
           (f.finalLineEnd ? "" : ", none after the last line") + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

}  // namespace mirelo::cli
