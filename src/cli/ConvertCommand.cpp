// mirelo-cli convert IN OUT: load and save again, as CSV in the detected variant
// unless --format says otherwise, or through a feature that writes OUT itself.
#include "cli/BuiltinCommands.h"
#include "cli/CliRunSteps.h"

namespace mirelo::cli {

int RunConvert(CliRun& run) {
    if (LoadInput(run)) return 1;
    if (int r = ApplyFeatures(run)) return r;
    return WriteOutput(run);
}

}  // namespace mirelo::cli
