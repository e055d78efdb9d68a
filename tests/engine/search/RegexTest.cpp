// Regular expressions through the one matcher of search, replace and both filters.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <thread>

#include "SearchFixtures.h"
#include "TestSupport.h"
#include "engine/search/ApplyHeaderFilter.h"
#include "engine/search/ExtendedFilter.h"
#include "engine/search/MatcherChoice.h"
#include "engine/search/ReplaceConfirm.h"
#include "engine/search/RunReplace.h"
#include "engine/search/RunReport.h"
#include "engine/search/RunSearch.h"
#include "engine/search/ScanRunner.h"
#include "engine/search/text/TextMatcher.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

TextMatcher Regex(std::string_view pattern, bool caseSensitive = false, bool utf8 = true) {
    MatchSpec m;
    m.text = pattern;
    m.rule = MatchRule::Regex;
    m.caseSensitive = caseSensitive;
    m.utf8 = utf8;
    return TextMatcher(m);
}

TEST(RegexMatcher, ExpressionsAgainstFields) {
    struct Case {
        const char* pattern;
        const char* field;
        bool caseSensitive, utf8, matches;
    };
    const Case cases[] = {
        // anchors: anywhere unless anchored
        {"ab", "xaby", true, true, true},
        {"^ab", "xab", true, true, false},
        {"ab$", "xab", true, true, true},
        {"^ab$", "ab", true, true, true},
        {"^ab$", "abc", true, true, false},
        {"^$", "", true, true, true},
        // classes and repeats: two letters and four digits
        {"^[A-Z]{2}\\d{4}$", "AB1234", true, true, true},
        {"^[A-Z]{2}\\d{4}$", "ab1234", true, true, false},
        {"^[A-Z]{2}\\d{4}$", "ab1234", false, true, true},
        {"^[A-Z]{2}\\d{4}$", "AB12345", true, true, false},
        {"@example\\.com$", "ann@example.com", false, true, true},
        {"@example\\.com$", "ann@example.community", false, true, false},
        // alternation and groups
        {"^(cat|dog)s?$", "dogs", true, true, true},
        {"^(cat|dog)s?$", "cow", true, true, false},
        {"^(ab)+$", "ababab", true, true, true},
        {"^(ab)+$", "ababa", true, true, false},
        {"(?<year>\\d{4})-\\k<year>", "2020-2020", true, true, true},
        // UTF-8: a letter is one character, case and \w take every script
        {"^stra.e$",
         "stra\xC3\x9F"
         "e",
         true, true, true},
        {"^stra.e$",
         "stra\xC3\x9F"
         "e",
         true, false, false},  // two bytes in Windows-1252
        {"^stra..e$",
         "stra\xC3\x9F"
         "e",
         true, false, true},
        {"^\xC3\xA9t\xC3\xA9$", "\xC3\x89T\xC3\x89", false, true, true},
        {"^\xC3\xA9t\xC3\xA9$", "\xC3\x89T\xC3\x89", true, true, false},
        {"^\\w+$",
         "\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         true, true, true},
        {"^\\w+$",
         "\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         true, false, false},
        // bytes that are no UTF-8 match no character, and break nothing
        {"t", "\xE9t\xE9", true, true, true},
        {"^.t.$", "\xE9t\xE9", true, true, false},
        {"^.t.$", "\xE9t\xE9", true, false, true},
        // Windows-1252: case folds ASCII letters only
        {"^\xE9t\xE9$", "\xC9T\xC9", false, false, false},
        {"^\xE9T\xE9$", "\xE9t\xE9", false, false, true},
    };
    for (const Case& c : cases) {
        const TextMatcher m = Regex(c.pattern, c.caseSensitive, c.utf8);
        ASSERT_TRUE(m.problem().message.empty()) << c.pattern << ": " << m.problem().Text();
        EXPECT_EQ(m.Matches(c.field), c.matches)
            << c.pattern << " on " << c.field << " cs " << c.caseSensitive << " utf8 " << c.utf8;
    }
}

TEST(RegexMatcher, BadExpressionsSayWhatAndWhere) {
    struct Case {
        const char* pattern;
        bool utf8;
        size_t position;  // 1-based character
    };
    const Case cases[] = {
        {"(ab", true, 4},       {"a{2,1}", true, 6},     {"[z-a]", true, 4}, {"*a", true, 1},
        {"\xC3\xA9(", true, 3}, {"\xC3\xA9(", false, 4}, {"a\\", true, 3},   {"(?<n>a)(?<n>b)", true, 13},
        {"\xFF", true, 1},  // no UTF-8 in the expression of a UTF-8 table
    };
    for (const Case& c : cases) {
        const TextMatcher m = Regex(c.pattern, false, c.utf8);
        const RegexProblem p = m.problem();
        EXPECT_FALSE(p.message.empty()) << c.pattern;
        EXPECT_EQ(p.position, c.position) << c.pattern << ": " << p.Text();
        EXPECT_NE(p.Text().find("at character " + std::to_string(c.position)), std::string::npos) << p.Text();
        EXPECT_FALSE(m.Matches("ab")) << c.pattern;
        EXPECT_EQ(CheckRegex(c.pattern, false, c.utf8).message, p.message);
    }
    EXPECT_TRUE(CheckRegex("^(a|b)$", false, true).message.empty());
}

// An expression that backtracks without end gives up on the field: no match, and
// the give-up is counted, so a scan over many such fields still ends.
TEST(RegexMatcher, CatastrophicBacktrackingStopsAtTheStepLimit) {
    const TextMatcher m = Regex("^(a+)+$", true);
    const std::string field = std::string(40, 'a') + "!";
    EXPECT_FALSE(m.Matches(field));
    EXPECT_EQ(m.LimitHits(), 1u);
    EXPECT_TRUE(m.Matches(std::string(40, 'a')));
    EXPECT_EQ(m.LimitHits(), 1u);
    // The classic word-list expression goes the same way.
    const TextMatcher n = Regex("^(\\w+\\s?)*$", true);
    EXPECT_FALSE(n.Matches(std::string(40, 'a') + "!"));
    EXPECT_EQ(n.LimitHits(), 1u);
}

TEST(RegexMatcher, FindGivesTheMatchFromTheOffsetOn) {
    const TextMatcher m = Regex("\\d+");
    EXPECT_EQ(m.Find("ab 12 345", 0).start, 3u);
    EXPECT_EQ(m.Find("ab 12 345", 0).length, 2u);
    EXPECT_EQ(m.Find("ab 12 345", 5).start, 6u);
    EXPECT_FALSE(m.Find("ab 12 345", 9).found());
    EXPECT_FALSE(m.Find("ab", 3).found());
    // The text before the offset still counts for \b and ^.
    EXPECT_FALSE(Regex("\\bcat").Find("concat cat", 3).start == 3u);
    EXPECT_EQ(Regex("\\bcat").Find("concat cat", 3).start, 7u);
    EXPECT_FALSE(Regex("^a").Find("aa", 1).found());
}

class ScriptedConfirm : public IReplaceConfirm {
public:
    struct Asked {
        size_t start, length;
        std::string becomes;
    };
    ConfirmAnswer Confirm(const ConfirmRequest& r) override {
        asked.push_back({r.start, r.length, std::string(r.becomes)});
        if (answers.empty()) return ConfirmAnswer::Cancel;
        ConfirmAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<ConfirmAnswer> answers;
    std::vector<Asked> asked;
};

ReplaceSettings RegexReplace(std::string search, std::string replacement, bool caseSensitive = false) {
    ReplaceSettings s;
    s.search = std::move(search);
    s.replacement = std::move(replacement);
    s.regex = true;
    s.caseSensitive = caseSensitive;
    return s;
}

TEST(RegexReplace, GroupsFillTheReplacement) {
    struct Case {
        const char* search;
        const char* replacement;
        const char* field;
        const char* expected;
        int replacements;
    };
    const Case cases[] = {
        {"^(\\w+), (\\w+)$", "$2 $1", "Last, First", "First Last", 1},
        {"(?<y>\\d{4})-(?<m>\\d\\d)", "${m}/${y}", "from 2024-03 to 2025-11", "from 03/2024 to 11/2025", 2},
        {"(\\d+)", "$$$1", "5 and 10", "$5 and $10", 2},
        {"(a)|(b)", "[$1$2]", "abc", "[a][b]c", 2},       // a group that took no part is empty
        {"(x)", "${1}0 $0 $x ${", "x", "x0 x $x ${", 1},  // $ before anything else stands for itself
        {"x*", "-", "abc", "-a-b-c-", 4},                 // empty matches: one per position
        {"x*", "-", "\xC3\xA9", "-\xC3\xA9-", 2},         // ... and never inside a UTF-8 letter
        {"^", "> ", "line", "> line", 1},
        {"a", "aa", "banana", "baanaanaa", 3},  // goes on behind the inserted text
        {"O", "0", "foo BOO", "f00 B00", 4},    // Case sensitive off
        {"\\s+", " ", "a  \t b   c", "a b c", 2},
    };
    for (const Case& c : cases) {
        Table t;
        ScriptedMessages msgs;
        t.SetMessages(&msgs);
        FillTable(t, {"f"}, {{c.field}});
        ScriptedConfirm confirm;
        confirm.answers = {ConfirmAnswer::ReplaceAll};
        const ReplaceOutcome out = RunReplace(t, RegexReplace(c.search, c.replacement), confirm);
        EXPECT_EQ(ColumnTexts(t, 0)[0], c.expected) << c.search << " -> " << c.replacement;
        EXPECT_EQ(out.replacements, c.replacements) << c.search;
    }
}

TEST(RegexReplace, TheConfirmationShowsTheMatchAndWhatItBecomes) {
    Table t;
    ScriptedMessages msgs;
    t.SetMessages(&msgs);
    FillTable(t, {"name"}, {{"Doe, John; Roe, Jane"}, {"Poe, Ed"}});
    t.SetFocus(0);
    ScriptedConfirm confirm;
    confirm.answers = {ConfirmAnswer::Skip, ConfirmAnswer::Replace, ConfirmAnswer::Cancel};
    const ReplaceOutcome out = RunReplace(t, RegexReplace("(\\w+), (\\w+)", "$2 $1", true), confirm);
    ASSERT_EQ(confirm.asked.size(), 3u);
    EXPECT_EQ(confirm.asked[0].start, 0u);
    EXPECT_EQ(confirm.asked[0].length, 9u);
    EXPECT_EQ(confirm.asked[0].becomes, "John Doe");
    EXPECT_EQ(confirm.asked[1].start, 11u);  // Skip goes on behind the match
    EXPECT_EQ(confirm.asked[1].becomes, "Jane Roe");
    EXPECT_EQ(confirm.asked[2].becomes, "Ed Poe");
    EXPECT_EQ(ColumnTexts(t, 0)[0], "Doe, John; Jane Roe");
    EXPECT_EQ(ColumnTexts(t, 0)[1], "Poe, Ed");
    EXPECT_TRUE(out.cancelled);
    EXPECT_EQ(out.replacements, 1);
}

TEST(RegexReplace, ABadExpressionOrReferenceChangesNothing) {
    for (const auto& [search, replacement] : std::vector<std::pair<std::string, std::string>>{
             {"(a", "x"}, {"(a)", "$2"}, {"(a)", "${name}"}, {"(?<n>a)", "${m}"}}) {
        Table t;
        ScriptedMessages msgs;
        t.SetMessages(&msgs);
        FillTable(t, {"f"}, {{"aaa"}});
        ScriptedConfirm confirm;
        confirm.answers = {ConfirmAnswer::ReplaceAll};
        const ReplaceSettings s = RegexReplace(search, replacement);
        EXPECT_EQ(RunReplace(t, s, confirm).replacements, 0) << search << " " << replacement;
        EXPECT_EQ(ColumnTexts(t, 0)[0], "aaa");
        EXPECT_FALSE(CheckRegex(search, false, true, &replacement).message.empty());
        // The dialog stays open and says why.
        EXPECT_FALSE(AcceptReplaceDialog(s, msgs));
        EXPECT_FALSE(msgs.LastText().empty());
    }
    std::string ok = "${n}$1";
    EXPECT_TRUE(CheckRegex("(?<n>a)", false, true, &ok).message.empty());
}

TEST(RegexFilters, HeaderFilterKeepsTheFieldsTheExpressionMatches) {
    Table t;
    ScriptedMessages msgs;
    t.SetMessages(&msgs);
    FillTable(t, {"code", "mail"},
              {{"AB1234", "ann@example.com"},
               {"ab1234", "bob@example.org"},
               {"ABC123", "cy@EXAMPLE.com"},
               {"XY9999", "dee@example.community"}});
    HeaderFilterState state;
    state.options.regex = true;
    state.options.caseSensitive = true;
    state.SetText(0, "^[A-Z]{2}\\d{4}$");
    t.SetFilterMode(1);
    ASSERT_EQ(ApplyHeaderFilter(t, state, 1), 0);
    EXPECT_EQ(ColumnTexts(t, 0), (std::vector<std::string>{"AB1234", "XY9999"}));
    // Without case, and a second column: every text must pass.
    state.options.caseSensitive = false;
    state.SetText(1, "@example\\.com$");
    ASSERT_EQ(ApplyHeaderFilter(t, state, 1), 0);
    EXPECT_EQ(ColumnTexts(t, 0), (std::vector<std::string>{"AB1234"}));
    // A bad expression passes no field, and the filter leaves it out (its box says
    // what is wrong) instead of hiding every record.
    EXPECT_FALSE(FilterTest("AB1234", "(", state.options));
    state.SetText(1, "(");
    ASSERT_EQ(ApplyHeaderFilter(t, state, 1), 0);
    // (without case the code filter passes ab1234 too; records coming back go first)
    EXPECT_EQ(ColumnTexts(t, 0), (std::vector<std::string>{"ab1234", "XY9999", "AB1234"}));
    EXPECT_TRUE(FilterTest("AB1234", "B1", state.options));  // anywhere in the field
}

TEST(RegexFilters, MatchesOperatorWithNotAndCase) {
    const Record r(std::initializer_list<std::string_view>{"AB1234", "Zo\xC3\xAB"});
    auto cond = [](int column, const char* text, int kind = 1, bool negate = false) {
        FilterCondition c;
        c.column = column;
        c.op = FilterOperator::Matches;
        c.text = text;
        c.kind = kind;
        c.negate = negate;
        return c;
    };
    EXPECT_TRUE(TestCondition(cond(0, "^ab\\d+$"), r));
    EXPECT_FALSE(TestCondition(cond(0, "^ab\\d+$", 2), r));  // kind 2 compares case
    EXPECT_TRUE(TestCondition(cond(0, "^ab\\d+$", 2, true), r));
    EXPECT_TRUE(TestCondition(cond(1, "^zo.$"), r));
    EXPECT_FALSE(TestCondition(cond(1, "^zo.$"), r, false));  // two bytes in Windows-1252
    EXPECT_STREQ(FilterOperatorText(FilterOperator::Matches), "Matches");
    EXPECT_EQ(static_cast<int>(FilterOperator::Matches), kFilterOperatorCount - 1);
    EXPECT_FALSE(ConditionProblem(cond(0, "a)"), true).message.empty());
    FilterCondition include = cond(0, "a)");
    include.op = FilterOperator::Include;
    EXPECT_TRUE(ConditionProblem(include, true).message.empty());  // only "Matches" is an expression

    // Through the extended filter's walk, joined with another condition.
    Table t;
    ScriptedMessages msgs;
    t.SetMessages(&msgs);
    FillTable(t, {"code", "city"}, {{"AB1234", "Rome"}, {"CD99", "Oslo"}, {"EF5678", "Bern"}});
    ExtendedFilterSettings s;
    s.conditions[0] = cond(0, "^[A-Z]{2}\\d{4}$");
    s.conditions[1] = cond(1, "^r", 1, true);
    s.conditions[2].column = kNoColumn;
    RunExtendedFilter(t, s);
    EXPECT_EQ(ColumnTexts(t, 0), (std::vector<std::string>{"EF5678"}));
    EXPECT_EQ(t.FilterMode(), 2);
}

TEST(RegexSearch, FindsTheNextRecordWithAMatchAnywhere) {
    Table t;
    ScriptedMessages msgs;
    t.SetMessages(&msgs);
    FillTable(t, {"a", "b"}, {{"x", "nothing"}, {"y", "call 555-1234"}, {"z", "555-9876 home"}});
    t.SetFocus(0);
    SearchSettings s;
    s.regex = true;
    s.text = "\\d{3}-\\d{4}";
    s.column = 2;           // all fields
    s.sortedSearch = true;  // has no say over an expression
    EXPECT_EQ(FindSearchRow(t, s), 1);
    t.SetFocus(1);
    EXPECT_EQ(FindSearchRow(t, s), 2);
    s.text = "^\\d{3}-\\d{4}$";
    EXPECT_EQ(FindSearchRow(t, s), -1);
    s.text = "(";
    EXPECT_EQ(FindSearchRow(t, s), -1);
}

// A scan over many records runs on several threads, each with its own match data:
// the result must be the one of a plain loop, and give-ups are counted once each.
TEST(RegexFilters, LargeScanOnThreadsAgreesWithAPlainLoop) {
    Table t;
    ScriptedMessages msgs;
    t.SetMessages(&msgs);
    t.CreateColumns({"id", "v"});
    std::vector<Record> rows;
    const int n = 150000;
    int expected = 0;
    for (int i = 0; i < n; ++i) {
        std::string id = std::to_string(i);
        std::string v = i % 7 == 0 ? "K-" + id : (i % 50000 == 1 ? std::string(30, 'a') + "!" : "v" + id);
        if (i % 7 == 0) ++expected;
        rows.emplace_back(std::initializer_list<std::string_view>{id, v});
    }
    t.AppendRecords(std::move(rows));
    HeaderFilterState state;
    state.options.regex = true;
    state.options.caseSensitive = true;
    state.SetText(1, "^(K-\\d+|(a+)+$)");
    t.SetFilterMode(1);
    ASSERT_EQ(ApplyHeaderFilter(t, state, 1), 0);
    EXPECT_EQ(t.RecordCount(), expected);
    for (int i = 0; i < t.RecordCount(); ++i) ASSERT_EQ(t.RecordAt(i).Field(1).substr(0, 2), "K-");
    // The fields given up at the step limit (rows 1 and 100001) are owned up to.
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].text,
              "The regular expression needed too many steps in 2 field(s); they count as not matching.");
}

// Runs the scan on a thread of its own, as the program's window does, and cancels
// it once a quarter of the work is done (or lets it end).
class QuarterThenCancel : public IScanRunner {
public:
    explicit QuarterThenCancel(bool cancel) : cancel_(cancel) {}
    bool Run(int64_t total, const ScanWork& work) override {
        ++runs;
        ScanControl control;
        std::atomic<bool> finished{false};
        std::thread worker([&] {
            work(control);
            finished = true;
        });
        while (!finished) {
            if (cancel_ && control.examined.load() >= total / 4) control.cancelled = true;
            std::this_thread::yield();
        }
        worker.join();
        examined = control.examined.load();
        return !control.cancelled;
    }
    int runs = 0;
    int64_t examined = 0;

private:
    bool cancel_;
};

// A slow expression over many records: Cancel stops the scan and leaves the
// table as it was; without Cancel the watched scan gives the plain result.
TEST(RegexScans, CancelledSearchAndFiltersChangeNothing) {
    Table t;
    ScriptedMessages msgs;
    t.SetMessages(&msgs);
    t.CreateColumns({"id", "v"});
    std::vector<Record> rows;
    const int n = 400000;
    for (int i = 0; i < n; ++i) {
        const std::string id = std::to_string(i), v = i == n - 5 ? "needle" : "hay" + id;
        rows.emplace_back(std::initializer_list<std::string_view>{id, v});
    }
    t.AppendRecords(std::move(rows));
    t.SetFocus(0);
    const std::string slow = "^(h|a|y|\\d)*[^\\d]$";  // backtracks over every field

    SearchSettings s;
    s.regex = true;
    s.text = slow;
    s.column = 1;
    QuarterThenCancel cancel(true), finish(false);
    EXPECT_EQ(FindSearchRow(t, s, {}, &cancel), kSearchCancelled);
    EXPECT_LT(cancel.examined, n);
    s.text = "^needle$";
    EXPECT_EQ(FindSearchRow(t, s, {}, &finish), n - 5);
    EXPECT_GE(finish.examined, n - 5 - 1024);

    HeaderFilterState state;
    state.options.regex = true;
    state.SetText(1, slow);
    t.SetFilterMode(1);
    EXPECT_EQ(ApplyHeaderFilter(t, state, 1, &cancel), 1);
    EXPECT_EQ(t.RecordCount(), n);
    EXPECT_TRUE(t.HiddenRecords().empty());
    EXPECT_EQ(t.RecordAt(7).Field(0), "7");
    state.SetText(1, "^needle$");
    EXPECT_EQ(ApplyHeaderFilter(t, state, 1, &finish), 0);
    EXPECT_EQ(ColumnTexts(t, 1), std::vector<std::string>{"needle"});
    state.ClearTexts();
    ASSERT_EQ(ApplyHeaderFilter(t, state, 1), 0);
    t.SetFilterMode(0);

    ExtendedFilterSettings x;
    x.conditions[0].column = 1;
    x.conditions[0].op = FilterOperator::Matches;
    x.conditions[0].text = slow;
    EXPECT_EQ(RunExtendedFilter(t, x, &cancel), -1);
    EXPECT_EQ(t.RecordCount(), n);
    EXPECT_EQ(t.FilterMode(), 0);
    const std::vector<int> selected = t.SelectedIndices();
    EXPECT_EQ(RunReport(t, x, ReportMode::Select, {}, &cancel), -1);
    EXPECT_EQ(t.SelectedIndices(), selected);
    EXPECT_EQ(cancel.runs, 4);
    EXPECT_TRUE(msgs.shown.empty());
}

}  // namespace
