#pragma once
// The commands mirelo-cli has of its own.
#include "cli/CliFeature.h"

namespace mirelo::cli {

int RunInfo(CliRun& run);
int RunDump(CliRun& run);
int RunConvert(CliRun& run);

}  // namespace mirelo::cli
