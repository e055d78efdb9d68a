// mirelo-cli import TABLE EXTRA OUT: appends EXTRA's records to TABLE (by column
// index, EXTRA's header checked but not used) and writes the result to OUT as
// convert does.
#include <string>
#include <vector>

#include "cli/CliFeature.h"
#include "cli/CliRunSteps.h"
#include "engine/export/ImportFile.h"

namespace mirelo::cli {
namespace {

class ImportCommand final : public CliFeature {
public:
    const char* Name() const override { return "import"; }
    int Priority() const override { return kPriorityImport; }
    int Parse(std::string_view, std::string_view, std::string&) override { return 0; }
    std::vector<CliCommandInfo> Commands() const override {
        return {{"import", "import TABLE EXTRA OUT",
                 "append the records of EXTRA to TABLE by column position and write OUT (as convert)"}};
    }

    int RunCommand(CliRun& run) override {
        if (run.files.size() != 3) {
            std::fprintf(stderr,
                         "mirelo-cli: usage: mirelo-cli import TABLE EXTRA OUT (see mirelo-cli --help)\n");
            return 2;
        }
        run.inPath = run.files[0];
        run.outPath = run.files[2];
        if (LoadInput(run)) return 1;
        if (ImportFile(run.table, run.files[1], run.chars) < 0) return 1;
        if (int r = ApplyFeatures(run)) return r;
        return WriteOutput(run);
    }
};

ImportCommand instance;
CliFeatureRegistration registration(instance);

}  // namespace
}  // namespace mirelo::cli
