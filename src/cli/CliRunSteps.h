#pragma once
// Steps of a run that the built-in commands and features' own commands share.
#include <string>
#include <string_view>

#include "cli/CliFeature.h"
#include "engine/table/ReadHeader.h"

namespace mirelo::cli {

// Loads run.inPath into run.table, finding its format characters unless some were
// given; run.chars then holds the ones in use. 0, or 1 after the engine's message.
int LoadInput(CliRun& run, HeaderDetails* details = nullptr);
// Apply of every active feature by priority. 0, or the first non-zero result.
int ApplyFeatures(CliRun& run);
// Writes run.table to run.outPath as CSV in run.saveFormat (or the detected one),
// after the companion-file rule of Save As. 0 or 1.
int WriteCsvOutput(CliRun& run);
// Writes run.table to run.outPath: the first active feature whose Write hook takes
// the output (an export format), else WriteCsvOutput. 0 or the hook's result.
int WriteOutput(CliRun& run);

// A format character given on the command line: one byte, or \t for a tab.
bool ParseFormatChar(std::string_view text, char& out);
// The other way round: "none" for 0, "\t" for a tab.
std::string FormatCharText(char c);

}  // namespace mirelo::cli
