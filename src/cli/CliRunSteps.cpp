#include "cli/CliRunSteps.h"

#include "engine/table/LoadFile.h"
#include "engine/table/SaveRules.h"

namespace mirelo::cli {

int LoadInput(CliRun& run, HeaderDetails* details) {
    // Without format options the file's own characters are found, as the program does.
    ReadOptions options;
    options.detect = !run.charsGiven;
    if (LoadFile(run.table, run.inPath, run.chars, options, details) <= 0) return 1;
    run.chars = run.table.fileFormat.chars;
    return 0;
}

std::string FormatCharText(char c) {
    if (c == 0) return "none";
    if (c == '\t') return "\\t";
    return std::string(1, c);
}

int ApplyFeatures(CliRun& run) {
    for (CliFeature* f : CliFeatures()) {
        if (!f->Active()) continue;
        if (int r = f->Apply(run)) return r;
    }
    return 0;
}

int WriteCsvOutput(CliRun& run) {
    int format = run.saveFormat >= 0 ? run.saveFormat : run.table.SaveFormat();
    // Like Save As: the records a filter hid are not written; the user asked for that.
    return SaveAs(run.table, run.outPath, run.chars, format) == 0 ? 0 : 1;
}

bool ParseFormatChar(std::string_view text, char& out) {
    if (text == "\\t") {
        out = '\t';
        return true;
    }
    if (text.size() == 1) {
        out = text[0];
        return true;
    }
    return false;
}

int WriteOutput(CliRun& run) {
    for (CliFeature* f : CliFeatures()) {
        if (!f->Active()) continue;
        bool handled = false;
        int r = f->Write(run, handled);
        if (handled || r) return r;
    }
    return WriteCsvOutput(run);
}

}  // namespace mirelo::cli
