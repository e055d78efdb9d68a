// mirelo-cli dump FILE: the table as JSON Lines, the columns first, then one array
// of field texts per record, in list order and display order.
#include <cstdio>
#include <string>

#include "cli/BuiltinCommands.h"
#include "cli/CliRunSteps.h"
#include "cli/JsonText.h"

namespace mirelo::cli {

// Builds the output in one string, beginning with a single object line for the columns and the
// file's format. Nothing reaches stdout before loading and all features have succeeded, so a
// failed run prints no partial dump.
int RunDump(CliRun& run) {
    HeaderDetails details;
    if (LoadInput(run, &details)) return 1;
    if (int r = ApplyFeatures(run)) return r;
    const Table& t = run.table;
    std::string out = "{\"columns\":[";
    for (int p = 0; p < t.ColumnCount(); ++p) {
        // The loop runs by display position, but widths, sort columns and ColumnAt go by column
        // index, hence the translation.
        int c = t.DisplayToColumnIndex(p);
        if (p) out.push_back(',');
        out += "{\"name\":";
        AppendJsonBytes(out, t.ColumnName(p));
        out += ",\"width\":";
        // The width is null unless the header stated one; the size test covers a column beyond the
        // end of widthFromFile.
        bool fromFile = static_cast<size_t>(c) < details.widthFromFile.size() &&
                        details.widthFromFile[static_cast<size_t>(c)];
        out += fromFile ? std::to_string(t.ColumnAt(c).width) : std::string("null");
        int key = 0, kind = 0;
        // The sort key is the 1-based place among the three sort columns: a column found at k = 1
        // gets sortKey 2 and the kind stored at 1. One that is not found gets 0 for both.
        for (int k = 0; k < 3; ++k) {
            if (t.SortColumns()[static_cast<size_t>(k)] == c) {
                key = k + 1;
                kind = t.SortKinds()[static_cast<size_t>(k)];
                break;
            }
        }
        out += ",\"sortKey\":" + std::to_string(key) + ",\"kind\":" + std::to_string(kind) + "}";
    }
    out += "],\"descending\":";
    out += t.SortDescending() ? "true" : "false";
    out += ",\"saveFormat\":" + std::to_string(t.SaveFormat());
    // The file's format as it was read.
    const FileFormat& f = t.fileFormat;
    out += ",\"delimiter\":";
    AppendJsonBytes(out, std::string(1, f.chars.delimiter));
    out += ",\"headerDelimiter\":";
    AppendJsonBytes(out, std::string(1, f.chars.headerDelimiter));
    out += ",\"quote\":";
    // A quote of 0 means none, so it becomes null and not a string holding a zero byte.
    if (f.chars.quote)
        AppendJsonBytes(out, std::string(1, f.chars.quote));
    else
        out += "null";
    out += std::string(",\"formatDetected\":") + (t.origin.charsDetected ? "true" : "false");
    out += ",\"encoding\":\"" + FileEncodingName(f) + "\"";
    out += std::string(",\"byteOrderMark\":") + (f.bom == ByteOrderMark::None ? "false" : "true");
    out += std::string(",\"lineEnd\":\"") + LineEndName(f.lineEnd) + "\"";
    out += std::string(",\"finalLineEnd\":") + (f.finalLineEnd ? "true" : "false") + "}\n";
    const std::vector<int>& order = t.ColumnOrder();
    for (const Record& r : t.Records()) {
        out.push_back('[');
        for (size_t p = 0; p < order.size(); ++p) {
            if (p) out.push_back(',');
            AppendJsonBytes(out, r.Field(static_cast<size_t>(order[p])));
        }
        out += "]\n";
        // Written out in pieces of a little over 1 MiB, so that a large table does not have to fit
        // into memory a second time as text.
        if (out.size() > (size_t{1} << 20)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

}  // namespace mirelo::cli
