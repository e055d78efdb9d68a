// mirelo-cli: --replace COL:RE:REPLACEMENT, a regular-expression Replace All over the
// records that passed the filters, and --regex-encoding for every expression.
#include <string>
#include <string_view>
#include <vector>

#include "cli/CliFeature.h"
#include "cli/ColumnArgument.h"
#include "engine/app/Settings.h"
#include "engine/base/Strings.h"
#include "engine/search/ReplaceSettings.h"
#include "engine/search/RunReplace.h"
#include "engine/search/text/AsciiCase.h"
#include "engine/search/text/Regex.h"

namespace mirelo::cli {
namespace {

// A macro rather than a constant, because it has to join with the string literals around it; it
// starts a continuation line in the help's right column.
#define MIRELO_HELP_INDENT "\n                                  "

// Sets how expressions read the table before any feature uses one.
class RegexEncodingOption final : public CliFeature {
public:
    const char* Name() const override { return "regex-encoding"; }
    // One below the import priority, so that the encoding is settled before later features compile
    // an expression.
    int Priority() const override { return kPriorityImport - 1; }
    std::vector<CliOption> Options() const override {
        return {{"--regex-encoding", "NAME",
                 "regular expressions read the table as UTF-8 (a letter is one character)" MIRELO_HELP_INDENT
                 "or Windows-1252 (byte by byte); by default as the file's encoding"}};
    }
    int Parse(std::string_view, std::string_view value, std::string& error) override {
        const std::string name = NormalizeEncoding(std::string(value));
        // The normalized name must equal what was typed apart from letter case. A text that
        // NormalizeEncoding turns into a different name is therefore refused instead of being
        // quietly replaced.
        if (!EqualNoCase(name, value)) {
            error = "--regex-encoding: UTF-8 or Windows-1252 expected, not '" + std::string(value) + "'";
            return 2;
        }
        utf8_ = name == kEncodingUtf8;
        return 0;
    }
    int Apply(CliRun& run) override {
        run.regexUtf8 = utf8_;
        return 0;
    }

private:
    bool utf8_ = true;
};

// One --replace as typed. The column stays text because options are parsed before a table is
// loaded; Apply resolves it.
struct ReplaceArg {
    std::string column;
    std::string expression;
    std::string replacement;
};

class ReplaceOptions final : public CliFeature {
public:
    const char* Name() const override { return "replace"; }
    int Priority() const override { return kPriorityEdit; }
    std::vector<CliOption> Options() const override {
        return {{"--replace", "COL:RE:REPLACEMENT",
                 "replace every match of the regular expression RE in column COL (name" MIRELO_HELP_INDENT
                 "or 1-based position) of the records that passed the filters;" MIRELO_HELP_INDENT
                 "REPLACEMENT may name groups: $1..$9, ${n}, ${name}, $0 the match," MIRELO_HELP_INDENT
                 "$$ a dollar. RE ends at the first ':' that is not written '\\:';" MIRELO_HELP_INDENT
                 "case counts unless RE begins with (?i). Repeatable, in order"}};
    }
    // Splits at the first colon and at the next one not escaped. "2:a\:b:x" has a = 1 and b = 6,
    // giving column "2", expression "a\:b" with its backslash kept, and replacement "x". Further
    // colons belong to the replacement. A column whose name holds a colon can only be given by
    // position.
    int Parse(std::string_view, std::string_view value, std::string& error) override {
        const size_t a = value.find(':');
        size_t b = a;
        if (a != std::string_view::npos) {
            b = a + 1;
            while (b < value.size() && value[b] != ':') b += value[b] == '\\' ? 2 : 1;
        }
        // The loop above steps two over a backslash, so b can end one past the size: "1:a\" has
        // size 4 and ends with b = 5. Hence >= and not ==. An empty replacement is allowed and
        // deletes the matches.
        if (a == 0 || a == std::string_view::npos || b >= value.size() || b == a + 1) {
            error = "--replace: COL:RE:REPLACEMENT expected, not '" + std::string(value) + "'";
            return 2;
        }
        replaces_.push_back({std::string(value.substr(0, a)), std::string(value.substr(a + 1, b - a - 1)),
                             std::string(value.substr(b + 1))});
        return 0;
    }
    // Replacements run in the order given, each on the result of the one before. When one fails,
    // those before it have already changed the table in memory, and the nonzero return is what
    // reports the failure.
    int Apply(CliRun& run) override {
        for (const ReplaceArg& r : replaces_) {
            const int position = ColumnArgumentPosition(run.table, r.column);
            if (position < 0) {
                ShowError(run.messages, "No column '" + r.column + "'.");
                return 2;  // bad usage, as for --sort and --filter
            }
            ReplaceSettings s;
            s.search = r.expression;
            s.replacement = r.replacement;
            s.fieldPosition = position;
            s.caseSensitive = true;
            s.regex = true;
            s.utf8 = run.RegexUtf8();
            // Expression and replacement are checked together, with the same encoding the
            // replacing uses, before this step changes a record.
            const RegexProblem p = CheckRegex(s.search, true, s.utf8, &s.replacement);
            if (!p.message.empty()) {
                ShowError(run.messages, "--replace " + r.column + ": " + p.Text());
                return 2;
            }
            const ReplaceOutcome out = ReplaceEverywhere(run.table, s);
            ShowOk(run.messages,
                   StrFormat(Str(S_REPLACEMENTS_MADE), out.replacements) + " in " +
                       run.table.ColumnName(position) + ".",
                   Str(S_REPLACE), MsgIcon::Information);
        }
        return 0;
    }

private:
    std::vector<ReplaceArg> replaces_;
};

// Objects in one file are constructed in the order they are defined, so each feature must stand
// before the registration that takes it.
RegexEncodingOption encodingInstance;
CliFeatureRegistration encodingRegistration(encodingInstance);
ReplaceOptions instance;
CliFeatureRegistration registration(instance);

}  // namespace
}  // namespace mirelo::cli
