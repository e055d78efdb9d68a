// mirelo-cli: headless batch work over the table engine.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli/BuiltinCommands.h"
#include "cli/CliFeature.h"
#include "cli/CliMessages.h"
#include "cli/CliRunSteps.h"
#include "cli/CliSettings.h"
#include "engine/app/DelimiterRules.h"
#include "engine/base/Strings.h"
#include "engine/table/Table.h"

using namespace mirelo;
using namespace mirelo::cli;

namespace {

// A command handled in this program file's own table: files is the exact number of file arguments
// it takes, checked before run is called.
struct Builtin {
    const char* name;
    const char* usage;
    const char* help;
    size_t files;
    int (*run)(CliRun&);
};

// The help text and the command lookup both read this table, so a new row shows up in both.
const Builtin kBuiltins[] = {
    {"info", "info FILE", "columns (name, width, sort key and kind), direction, record count, save format", 1,
     RunInfo},
    {"dump", "dump FILE", "the table as JSON Lines (each byte b of a text as U+00bb)", 1, RunDump},
    {"convert", "convert IN OUT", "load IN and save it as OUT (CSV in the detected variant unless --format)",
     2, RunConvert},
};

void PrintHelp() {
    std::string h = "usage: mirelo-cli COMMAND [OPTIONS] FILE...\n\ncommands:\n";
    // Pads the left part to 34 characters, or puts the help on a line of its own when there is no
    // room. With the two leading spaces, 31 characters still fit, while 32 break the line.
    auto line = [&h](const std::string& left, const char* help) {
        std::string l = "  " + left;
        if (l.size() < 34)
            l.resize(34, ' ');
        else
            l += "\n" + std::string(34, ' ');
        h += l + help + "\n";
    };
    for (const Builtin& b : kBuiltins) line(b.usage, b.help);
    for (CliFeature* f : CliFeatures())
        for (const CliCommandInfo& c : f->Commands()) line(c.usage, c.help);
    h += "\noptions:\n";
    line("--delimiter C", "data delimiter (\\t for tab; default from the desktop settings, else ;)");
    line("--header-delimiter C", "header delimiter (default :)");
    line("--quote C", "quote character, or none (default none)");
    line("--format F", "convert: standard, extra or companion (default: as detected)");
    line("--yes", "answer questions with Yes / OK instead of their default");
    line("--help", "this text");
    for (CliFeature* f : CliFeatures())
        for (const CliOption& o : f->Options())
            line(std::string(o.name) + (o.valueName ? std::string(" ") + o.valueName : std::string()),
                 o.help);
    h += "\nexit status: 0 success, 1 the engine reported an error, 2 bad usage\n";
    std::fwrite(h.data(), 1, h.size(), stdout);
}

// Returns 2, the status for bad usage, so that a caller can report and leave in one statement.
int Usage(const std::string& why) {
    std::fprintf(stderr, "mirelo-cli: %s (see mirelo-cli --help)\n", why.c_str());
    return 2;
}

// The same process ends right after the output; freeing a multi-million-row table
// first would only cost time.
[[noreturn]] void Finish(int code) {
    // std::_Exit does not flush the C streams, so buffered output would be lost without these two
    // calls.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

// Finds the command, then reads options and files in any order, checks them as a whole and only
// then runs the command. A usage error thus ends the program before a table is loaded.
int Main(int argc, char** argv) {
    if (argc < 2) {
        PrintHelp();
        return 2;
    }
    std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        PrintHelp();
        return 0;
    }
    const Builtin* builtin = nullptr;
    for (const Builtin& b : kBuiltins)
        if (command == b.name) builtin = &b;
    CliFeature* commandOwner = nullptr;
    if (!builtin) {
        // Features are asked only when no built-in has the name, and the first one that lists the
        // command keeps it.
        for (CliFeature* f : CliFeatures())
            for (const CliCommandInfo& c : f->Commands())
                if (!commandOwner && command == c.name) commandOwner = f;
        if (!commandOwner) return Usage("unknown command '" + command + "'");
    }

    // The stored characters are the starting point; the options below overwrite them one at a
    // time.
    FormatChars chars = StoredFormatChars();
    bool yes = false;
    bool charsGiven = false;
    int saveFormat = -1;
    std::vector<std::string> files;
    std::vector<CliFeature*> features = CliFeatures();
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        // Whatever does not begin with two dashes is a file, including a lone "-". One dash
        // followed by more text is refused as an unknown option; such a file name has to come
        // after "--".
        if (arg.size() < 2 || arg[0] != '-' || arg[1] != '-') {
            if (arg.size() > 1 && arg[0] == '-' && arg != "-") return Usage("unknown option '" + arg + "'");
            files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            for (++i; i < argc; ++i) files.emplace_back(argv[i]);
            break;
        }
        std::string name = arg, value;
        bool hasValue = false;
        // Only the first "=" separates, so "--delimiter==" sets the delimiter to "=", and an
        // expression may contain the sign.
        if (size_t eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasValue = true;
        }
        // Takes the value after "=" or else the next argument, even one that begins with dashes.
        // It moves i forward, so it may be called only once for an option.
        auto takeValue = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= argc) return false;
            value = argv[++i];
            return true;
        };
        if (name == "--help") {
            PrintHelp();
            return 0;
        }
        if (name == "--yes") {
            yes = true;
            continue;
        }
        if (name == "--delimiter" || name == "--header-delimiter" || name == "--quote") {
            if (!takeValue()) return Usage(name + " needs a value");
            char c = 0;
            // A zero character stands for no quoting, which is why "none" is handled before
            // ParseFormatChar.
            if (name == "--quote" && value == "none")
                c = 0;
            else if (!ParseFormatChar(value, c))
                return Usage(name + ": one character or \\t expected, not '" + value + "'");
            if (name != "--quote" && c == '\n') return Usage(name + ": a line feed cannot be a delimiter");
            charsGiven = true;
            if (name == "--delimiter")
                chars.delimiter = c;
            else if (name == "--header-delimiter")
                chars.headerDelimiter = c;
            else
                chars.quote = c;
            continue;
        }
        if (name == "--format") {
            if (!takeValue()) return Usage("--format needs a value");
            // The codes are those that info prints as the save format. Without the option
            // saveFormat stays -1, which leaves the choice to what was detected.
            if (value == "standard")
                saveFormat = 0;
            else if (value == "extra")
                saveFormat = 1;
            else if (value == "companion")
                saveFormat = 2;
            else
                return Usage("--format: standard, extra or companion expected, not '" + value + "'");
            continue;
        }
        bool known = false;
        // The first feature that lists the option gets it, and the search ends there. A feature is
        // marked as parsed before its Parse sees the value; an option without a value name is
        // passed an empty text.
        for (CliFeature* f : features) {
            for (const CliOption& o : f->Options()) {
                if (name != o.name) continue;
                known = true;
                if (o.valueName && !takeValue()) return Usage(name + " needs a value");
                std::string error;
                f->MarkParsed();
                if (f->Parse(name, o.valueName ? value : std::string(), error) != 0)
                    return Usage(error.empty() ? "bad value for " + name : error);
                break;
            }
            if (known) break;
        }
        if (!known) return Usage("unknown option '" + name + "'");
    }
    // The Delimiters dialog's rules: what it refuses would not read back either.
    if (int problem = DelimiterProblem(chars)) return Usage(Str(problem));
    // Commands that belong to a feature check their own file count, as import does for its three.
    if (builtin && files.size() != builtin->files)
        return Usage(std::string("usage: mirelo-cli ") + builtin->usage);
    if (saveFormat >= 0 && command != "convert" && builtin) return Usage("--format is for convert");

    // Declared before the table, which is given a pointer to it, so that it is destroyed after the
    // table.
    CliMessages messages(yes);
    Table table;
    table.SetMessages(&messages);
    // The first two files become input and output path. A command with another layout sets them
    // itself, as import does with its third file.
    CliRun run{command,
               files,
               files.empty() ? std::string() : files[0],
               files.size() > 1 ? files[1] : std::string(),
               chars,
               yes,
               saveFormat,
               table,
               messages};
    run.charsGiven = charsGiven;
    return builtin ? builtin->run(run) : commandOwner->RunCommand(run);
}

}  // namespace

int main(int argc, char** argv) { Finish(Main(argc, argv)); }
