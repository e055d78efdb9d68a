// mirelo-cli: the header filter (--filter) and the extended filter (--where ...),
// applied after loading, so that dump shows and convert writes what passes.
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CliFeature.h"
#include "cli/ColumnArgument.h"
#include "cli/KindText.h"
#include "engine/search/ApplyHeaderFilter.h"
#include "engine/search/ExtendedFilter.h"
#include "engine/search/MatcherChoice.h"
#include "engine/search/RunReport.h"
#include "engine/search/text/AsciiCase.h"
#include "engine/sort/SortKind.h"

namespace mirelo::cli {
namespace {

// A line break and blanks, pasted between adjacent string literals so that one help text runs over
// several lines.
#define MIRELO_HELP_INDENT "\n                                  "

// One --filter as typed. The column stays text because Parse runs before the file is loaded, when
// there are no columns to look it up in.
struct ColumnFilterArg {
    std::string column;
    std::string text;
};

// One condition of the extended filter. joinAnd of the first condition is stored too but not used,
// as nothing stands before it.
struct ConditionArg {
    std::string column;
    FilterCondition condition;  // column resolved at Apply
    bool joinAnd = true;        // join to the condition before
};

// The column index of a column argument, or -1.
int ResolveColumn(const Table& t, const std::string& text) {
    // A user counts columns as displayed while the filters take column indexes. "3" becomes
    // display position 2, and DisplayToColumnIndex then gives the index of the column shown there.
    const int p = ColumnArgumentPosition(t, text);
    return p < 0 ? -1 : t.DisplayToColumnIndex(p);
}

// KindFromText reports an unknown text as 0. kind is overwritten even then, so the caller must
// drop it when this returns false.
bool ParseKind(std::string_view text, int& kind) {
    kind = KindFromText(text);
    return kind != 0;
}

// Splits off "not-" and looks the rest up without regard to case: "not-greater" sets negate and
// gives the operator with code 3. A bare "not-" is too short to count as a prefix and matches no
// name. On failure op is unchanged, but negate may already be set.
bool ParseOperator(std::string_view text, FilterOperator& op, bool& negate) {
    negate = false;
    if (text.size() > 4 && EqualNoCase(text.substr(0, 4), "not-")) {
        negate = true;
        text.remove_prefix(4);
    }
    // In the order of the operator codes.
    static const char* const kNames[] = {"start", "equal", "include", "greater", "smaller", "matches"};
    // The position in kNames is cast straight to FilterOperator, so names and enum must keep the
    // same order. This catches a differing count, not a swapped order.
    static_assert(std::size(kNames) == kFilterOperatorCount);
    for (int i = 0; i < kFilterOperatorCount; ++i) {
        if (EqualNoCase(text, kNames[i])) {
            op = static_cast<FilterOperator>(i);
            return true;
        }
    }
    return false;
}

// Parse collects what was typed and Apply resolves and runs it, the header filter first and the
// extended filter on what is left. The --filter-... flags are shared by all --filter texts and may
// stand before or after them. Given without a --filter they make the feature active but change
// nothing.
class FilterOptions final : public CliFeature {
public:
    const char* Name() const override { return "filter"; }
    int Priority() const override { return kPriorityFilter; }

    std::vector<CliOption> Options() const override {
        return {
            {"--filter", "COL=TEXT",
             "header filter: keep records whose column COL (name or 1-based position)" MIRELO_HELP_INDENT
             "begins with TEXT, ignoring case; repeatable, all must pass (one text per" MIRELO_HELP_INDENT
             "column: the last one given counts); TEXT is cut to 127 bytes"},
            {"--filter-case", nullptr, "header filter: compare letter case too"},
            {"--filter-anyway", nullptr, "header filter: TEXT anywhere in the field, not only at its start"},
            {"--filter-whole", nullptr,
             "header filter: the whole field must equal TEXT (with --filter-anyway:" MIRELO_HELP_INDENT
             "TEXT must be a whole word)"},
            {"--filter-regex", nullptr,
             "header filter: TEXT is a regular expression that matches anywhere in" MIRELO_HELP_INDENT
             "the field (^ and $ anchor it; --filter-case compares case)"},

            {"--where", "COND",
             "extended filter: a condition (the first, or one more joined with AND)." MIRELO_HELP_INDENT
             "COND is COL:OP[/KIND]:TEXT with" MIRELO_HELP_INDENT
             "OP start, equal, include, greater, smaller or matches (a regular" MIRELO_HELP_INDENT
             "expression), or not-OP for NOT;" MIRELO_HELP_INDENT
             "KIND generic (default), case, numeric, dmy, mdy, my, time, length," MIRELO_HELP_INDENT
             "auto or 1-9; TEXT is the rest (it may hold ':'). Example:" MIRELO_HELP_INDENT
             "--where City:start:L --or-where 8:equal:online" MIRELO_HELP_INDENT
             "--and-where Amount:not-greater/numeric:500"},
            {"--and-where", "COND", "extended filter: a further condition joined with AND (at most three)"},
            {"--or-where", "COND",
             "extended filter: a further condition joined with OR; joins go strictly" MIRELO_HELP_INDENT
             "left to right, ((1 join 2) join 3). Applied after --filter, to what passed"},
        };
    }

    int Parse(std::string_view option, std::string_view value, std::string& error) override {
        if (option == "--filter-case")
            options_.caseSensitive = true;
        else if (option == "--filter-anyway")
            options_.anyway = true;
        else if (option == "--filter-whole")
            options_.wholeWord = true;
        else if (option == "--filter-regex")
            options_.regex = true;

        else if (option == "--filter") {
            // Splits at the first '=', so "A=b=c" looks for "b=c" in column A. An empty TEXT is
            // accepted, an empty column is not.
            size_t eq = value.find('=');
            if (eq == std::string_view::npos || eq == 0) {
                error = "--filter: COL=TEXT expected, not '" + std::string(value) + "'";
                return 2;
            }
            filters_.push_back({std::string(value.substr(0, eq)), std::string(value.substr(eq + 1))});
        } else {
            // The three remaining options, --where, --and-where and --or-where, share one parser.
            return ParseCondition(option, value, error);
        }
        return 0;
    }

    // Returns 2 for an unknown column or a bad expression and 1 when the header filter fails. The
    // header filter may already have run when a --where turns out wrong; the non-zero result then
    // stops ApplyFeatures, so no command goes on to write a half-filtered table.
    int Apply(CliRun& run) override {
        Table& t = run.table;
        if (!filters_.empty()) {
            HeaderFilterState state;
            state.options = options_;
            // Asked here and not in Parse, because without --regex-encoding the answer depends on
            // the encoding of the loaded table.
            state.options.utf8 = run.RegexUtf8();
            for (const ColumnFilterArg& f : filters_) {
                int c = ResolveColumn(t, f.column);
                if (c < 0) return Unknown(run, f.column);
                // Texts are kept by column index, so a second --filter replaces the first even if
                // one gave the name and the other the position.
                state.SetText(c, f.text);
                if (options_.regex) {
                    // Checks the text as the state holds it, not as it was typed, since the filter
                    // works with the former.
                    const RegexProblem p = CheckRegex(state.Text(c), options_.caseSensitive, run.RegexUtf8());
                    if (!p.message.empty()) return BadExpression(run, "--filter " + f.column, p);
                }
            }
            t.SetFilterMode(1);
            if (ApplyHeaderFilter(t, state, t.ColumnCount() - 1) != 0) return 1;
        }
        if (!conditions_.empty()) {
            ExtendedFilterSettings s;
            // Marks all three slots as unused first; with a single --where, slots 1 and 2 keep
            // kNoColumn.
            for (size_t i = 0; i < 3; ++i) s.conditions[i].column = kNoColumn;
            s.utf8 = run.RegexUtf8();
            for (size_t i = 0; i < conditions_.size(); ++i) {
                int c = ResolveColumn(t, conditions_[i].column);
                if (c < 0) return Unknown(run, conditions_[i].column);
                const RegexProblem p = ConditionProblem(conditions_[i].condition, s.utf8);
                if (!p.message.empty()) return BadExpression(run, "--where " + conditions_[i].column, p);
                s.conditions[i] = conditions_[i].condition;
                // Must follow the copy above, which brings along the unresolved column of the
                // parsed condition.
                s.conditions[i].column = c;
                // joinAnd[i - 1] joins condition i to what stands before it. --where A, --or-where
                // B, --and-where C give false and true, that is ((A or B) and C).
                if (i > 0) s.joinAnd[i - 1] = conditions_[i].joinAnd;
            }
            s.refine = true;  // narrow what the header filter left
            RunExtendedFilter(t, s);
        }
        return 0;
    }

private:
    int ParseCondition(std::string_view option, std::string_view value, std::string& error) {
        const std::string name(option);
        // The settings have room for three conditions, and Apply copies without a check of its
        // own, so the limit is kept here.
        if (conditions_.size() == 3) {
            error = name + ": at most three conditions";
            return 2;
        }
        size_t a = value.find(':');
        // Only the first two colons separate. In "Amount:not-greater/numeric:500" they are at 6
        // and 26, leaving "not-greater/numeric" between them and "500" as the text. Without a
        // first colon the second search is skipped, as npos + 1 would wrap to 0.
        size_t b = a == std::string_view::npos ? a : value.find(':', a + 1);
        if (a == 0 || b == std::string_view::npos) {
            error = name + ": COL:OP[/KIND]:TEXT expected, not '" + std::string(value) + "'";
            return 2;
        }
        ConditionArg arg;
        arg.column = std::string(value.substr(0, a));
        std::string_view opKind = value.substr(a + 1, b - a - 1);
        std::string_view kindText;
        if (size_t slash = opKind.find('/'); slash != std::string_view::npos) {
            kindText = opKind.substr(slash + 1);
            opKind = opKind.substr(0, slash);
        }
        FilterCondition& c = arg.condition;
        if (!ParseOperator(opKind, c.op, c.negate)) {
            error =
                name +
                ": operator start, equal, include, greater, smaller or matches (or not-...) expected, not '" +
                std::string(opKind) + "'";
            return 2;
        }
        // Without a kind, or with nothing after the slash, c.kind keeps the value FilterCondition
        // starts with.
        if (!kindText.empty() && !ParseKind(kindText, c.kind)) {
            error = name + ": unknown kind '" + std::string(kindText) + "'";
            return 2;
        }
        c.text = std::string(value.substr(b + 1));
        arg.joinAnd = option != "--or-where";
        // Added only after every check has passed, so a refused condition leaves the list as it
        // was.
        conditions_.push_back(std::move(arg));
        return 0;
    }

    // Bad usage: the engine's message, and exit code 2.
    static int BadExpression(CliRun& run, const std::string& where, const RegexProblem& p) {
        ShowError(run.messages, where + ": " + p.Text());
        return 2;
    }

    // A column the file does not have is bad usage, as for --sort and --replace.
    static int Unknown(CliRun& run, const std::string& column) {
        ShowError(run.messages, "No column '" + column + "'.");
        return 2;
    }

    // The namespace is needed: inside this class the plain name FilterOptions means the class
    // itself, not the engine's options.
    mirelo::FilterOptions options_;
    std::vector<ColumnFilterArg> filters_;
    std::vector<ConditionArg> conditions_;
};

FilterOptions instance;
CliFeatureRegistration registration(instance);

}  // namespace
}  // namespace mirelo::cli
