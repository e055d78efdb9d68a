#pragma once
// How a feature adds itself to mirelo-cli without touching main.cpp.
//
// A feature lives in its own file src/cli/<Feature>Options.cpp (any .cpp in src/cli/
// is built into the program) and registers one object at static-initialisation time:
//
//     namespace {
//     class SortOptions final : public mirelo::cli::CliFeature {
//     public:
//         const char* Name() const override { return "sort"; }
//         std::vector<mirelo::cli::CliOption> Options() const override {
//             return {{"--sort", "COL:KIND", "sort by a column (name or 1-based position)"}};
//         }
//         int Priority() const override { return mirelo::cli::kPrioritySort; }
//         int Parse(std::string_view option, std::string_view value, std::string& error) override {
//             ...remember value; on bad input set `error` and return 2...
//         }
//         int Apply(mirelo::cli::CliRun& run) override { ...change run.table; return 0 or 1... }
//     };
//     SortOptions instance;
//     mirelo::cli::CliFeatureRegistration reg(instance);
//     }  // namespace
//
// Order of one run (info, dump, convert):
//   1. main parses the command line; each option is handed to the feature that
//      declared it (Parse), so `--help` lists every feature's options.
//   2. the input file is loaded with the format characters.
//   3. Apply of every feature that was given at least one option, by rising
//      Priority (filters before sorting before column choices); a feature may
//      also act on its own (Active() returns true by default only once Parse ran).
//   4. the command's output: info and dump print the table; convert asks each
//      active feature in priority order whether it writes OUT itself (Write sets
//      `handled`), e.g. an export for non-CSV extensions; otherwise the table is
//      saved as CSV.
// Features may also add whole commands (Commands/RunCommand), listed in `--help`.
//
// Exit codes: return 0 for success, 1 when the engine reported an error, 2 for bad
// usage (an option naming a column the file does not have included). Messages of
// the engine go through run.messages (printed on stderr; questions take their
// default answer unless --yes was given).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/FormatChars.h"
#include "engine/base/Messages.h"
#include "engine/table/Table.h"

namespace mirelo::cli {

// Suggested priorities; lower runs first.
constexpr int kPriorityImport = 100;   // adds records
constexpr int kPriorityFilter = 200;   // hides records
constexpr int kPriorityEdit = 300;     // changes fields or columns
constexpr int kPrioritySort = 400;     // reorders records
constexpr int kPriorityColumns = 500;  // column choices and order for output
constexpr int kPriorityExport = 900;   // writing of OUT

struct CliOption {
    const char* name;       // "--sort"
    const char* valueName;  // nullptr: a flag without a value
    const char* help;
};

struct CliCommandInfo {
    const char* name;   // "export"
    const char* usage;  // "export IN OUT [--columns LIST]"
    const char* help;
};

// Everything a feature sees of one run.
struct CliRun {
    std::string command;             // info, dump, convert, or a feature's command
    std::vector<std::string> files;  // positional arguments after the command
    std::string inPath;              // files[0] when there is one
    std::string outPath;             // files[1] for convert
    FormatChars chars;
    bool yes = false;     // --yes: questions take Yes/OK
    int saveFormat = -1;  // --format for convert: 0, 1, 2; -1 = the detected one
    Table& table;
    IMessages& messages;
    bool charsGiven = false;  // a format character was given: no detection; otherwise chars
                              // becomes the file's own after the load
    // --regex-encoding: regular expressions read the table as UTF-8 (or byte by byte);
    // unset, as the table's own encoding says.
    std::optional<bool> regexUtf8 = std::nullopt;
    bool RegexUtf8() const { return regexUtf8 ? *regexUtf8 : table.fileFormat.encoding != "Windows-1252"; }
};

class CliFeature {
public:
    virtual ~CliFeature() = default;
    virtual const char* Name() const = 0;
    virtual std::vector<CliOption> Options() const { return {}; }
    virtual int Priority() const { return kPriorityEdit; }
    // One option of Options() with its value (empty for a flag). 0, or 2 with `error` set.
    virtual int Parse(std::string_view option, std::string_view value, std::string& error) = 0;
    // Whether Apply and Write take part in this run.
    virtual bool Active() const { return parsed_; }
    // After the load, before output. 0, or 1 after the engine reported an error.
    virtual int Apply(CliRun&) { return 0; }
    // convert: write run.outPath yourself and set `handled`, or leave it to the next.
    virtual int Write(CliRun&, bool& handled) {
        handled = false;
        return 0;
    }
    // Whole commands of this feature.
    virtual std::vector<CliCommandInfo> Commands() const { return {}; }
    virtual int RunCommand(CliRun&) { return 2; }

    // main calls this before Parse; features need not.
    void MarkParsed() { parsed_ = true; }

private:
    bool parsed_ = false;
};

// Registers a feature for the life of the program (use a static object).
class CliFeatureRegistration {
public:
    explicit CliFeatureRegistration(CliFeature& feature);
};

// All registered features, by rising priority (stable for equal ones).
std::vector<CliFeature*> CliFeatures();

}  // namespace mirelo::cli
