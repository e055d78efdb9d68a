// Times search, filters and selection tools on a generated table.
// usage: search_bench [ROWS] [REPEATS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "BenchData.h"
#include "engine/search/ApplyHeaderFilter.h"
#include "engine/search/ReplaceConfirm.h"
#include "engine/search/RunReplace.h"
#include "engine/search/RunReport.h"
#include "engine/search/RunSearch.h"
#include "engine/search/SelectDuplicates.h"
#include "engine/search/SelectionTools.h"
#include "engine/sort/SortState.h"
#include "engine/table/LoadFile.h"
#include "engine/table/Table.h"

using namespace mirelo;

namespace {

// The generated text loaded as a file is: records borrow the one buffer.
void BuildTable(Table& t, const std::string& text) {
    CsvSource source;
    source.Assign(text);
    // Zero or a negative result counts as failure. The program ends here, because timings taken on
    // an empty table would mean nothing.
    if (LoadFromSource(t, source, FormatChars{}) <= 0) {
        std::fprintf(stderr, "search_bench: the generated table did not load\n");
        std::exit(1);
    }
}

// Returns the shortest time of the rounds, which is the one least disturbed by other load on the
// machine. Only work lies between the two clock readings, so prepare can be as slow as it likes.
// With repeats of 0 or less nothing runs and the starting value 1e9 comes back.
double Best(int repeats, const std::function<void()>& prepare, const std::function<void()>& work) {
    double best = 1e9;
    for (int i = 0; i < repeats; ++i) {
        // An empty std::function tests as false, so callers pass {} when a round needs no
        // preparation.
        if (prepare) prepare();
        auto t0 = std::chrono::steady_clock::now();
        work();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (s < best) best = s;
    }
    return best;
}

// Raised by Report for each missed limit and read at the end of main, where it decides the exit
// status.
int failures = 0;

// A time equal to the limit still passes. A miss is counted but does not stop the run, so the
// remaining figures are still printed.
void Report(const char* what, double seconds, double limit) {
    const bool ok = seconds <= limit;
    if (!ok) ++failures;
    std::printf("%-52s %8.4f s  (limit %.3f s)  %s\n", what, seconds, limit, ok ? "ok" : "SLOW");
}

}  // namespace

int main(int argc, char** argv) {
    const size_t rows = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 3;
    // Generated once and kept until main ends: the replace and duplicate measurements rebuild the
    // table from this same text, so their rounds start from equal data.
    const std::string text = bench::GenerateTable(rows, 1, false);
    Table t;
    BuildTable(t, text);
    std::printf("table: %d records, %d columns\n", t.RecordCount(), t.ColumnCount());

    // Header filter on City: every record leaves the list, those passing come back.
    HeaderFilterState hf;
    int kept = 0;
    // The preparation empties the filter first, so each timed call starts from the full list and
    // not from one already narrowed by the round before.
    double s = Best(
        repeats,
        [&] {
            hf.SetText(3, "");
            ApplyHeaderFilter(t, hf, 3);
        },
        [&] {
            hf.SetText(3, "l");
            ApplyHeaderFilter(t, hf, 3);
            kept = t.RecordCount();
        });
    std::printf("  header filter kept %d\n", kept);
    Report("header filter, one column (City starts with 'l')", s, 0.15);
    // Changes the match from "starts with" to "contains". The option stays on in hf for its later
    // uses too.
    hf.options.anyway = true;
    s = Best(
        repeats,
        [&] {
            // The measurement above ends with "l" still set for column 3, so that text has to be
            // emptied as well as the one for column 6.
            hf.SetText(6, "");
            hf.SetText(3, "");
            ApplyHeaderFilter(t, hf, 6);
        },
        [&] {
            hf.SetText(6, "PARCEL");
            ApplyHeaderFilter(t, hf, 6);
            kept = t.RecordCount();
        });
    std::printf("  header filter kept %d\n", kept);
    Report("header filter, one column (Note contains 'PARCEL')", s, 0.15);
    // Saved because s is overwritten by the next measurement. The regular expressions below may
    // take twice this time: 0.04 s here gives them a limit of 0.08 s.
    const double anywayFilter = s;

    // The same filters as regular expressions: at most twice the time of Anyway.
    HeaderFilterState rx;
    // A second state drives the same table, while hf still holds "PARCEL" for column 6. The first
    // preparation below applies the empty text of rx, which replaces that filter.
    rx.options.regex = true;
    for (const char* expression : {"PARCEL", "\\bparcels?\\b", "^\\w+ (late|back)", "(?<w>[a-z]+) \\k<w>"}) {
        // A back-reference (a word said twice) makes the engine try every word: shown, not held to the limit.
        const bool backReference = std::string_view(expression).find("\\k") != std::string_view::npos;
        // The literal is a backslash followed by k. Of the four expressions only the last contains
        // it, so only that one is printed without a verdict and cannot add to failures.
        s = Best(
            repeats,
            [&] {
                rx.SetText(6, "");
                ApplyHeaderFilter(t, rx, 6);
            },
            [&] {
                rx.SetText(6, expression);
                ApplyHeaderFilter(t, rx, 6);
                kept = t.RecordCount();
            });
        std::printf("  header filter kept %d\n", kept);
        const std::string what = std::string("regex header filter, Note ~ ") + expression;
        if (backReference)
            std::printf("%-52s %8.4f s\n", what.c_str(), s);
        else
            Report(what.c_str(), s, 2 * anywayFilter);
    }
    // The last round leaves its expression set, so rx is emptied before hf takes over column 6
    // again.
    rx.SetText(6, "");
    ApplyHeaderFilter(t, rx, 6);
    // The roles are swapped here: filtering is the untimed preparation, and bringing the records
    // back is the timed work.
    s = Best(
        repeats,
        [&] {
            hf.SetText(6, "PARCEL");
            ApplyHeaderFilter(t, hf, 6);
        },
        [&] {
            hf.SetText(6, "");
            ApplyHeaderFilter(t, hf, 6);
        });
    Report("header filter cleared (all records back)", s, 0.15);

    // Extended filter with three conditions, one of them numeric.
    ExtendedFilterSettings xs;
    xs.conditions[0].column = 3;
    xs.conditions[0].op = FilterOperator::StartWith;
    xs.conditions[0].text = "L";
    xs.conditions[1].column = 7;
    xs.conditions[1].op = FilterOperator::Equal;
    xs.conditions[1].text = "online";
    xs.conditions[2].column = 1;
    xs.conditions[2].op = FilterOperator::Greater;
    xs.conditions[2].text = "500";
    // Only this condition sets a kind, being the numeric one. As text, "60" would rank above
    // "500".
    xs.conditions[2].kind = 3;
    // Entry 0 joins conditions 0 and 1, entry 1 joins that result with condition 2. The grouping
    // matters: for City "London", not online, Amount 400, (true OR false) AND false drops the
    // record, while true OR (false AND false) would keep it.
    xs.joinAnd = {false, true};  // (City L* OR online) AND Amount > 500
    s = Best(
        repeats, [&] { CloseExtendedFilter(t); }, [&] { kept = RunExtendedFilter(t, xs); });
    std::printf("  extended filter kept %d\n", kept);
    Report("extended filter, three conditions", s, 0.15);
    xs.conditions[2].negate = true;
    s = Best(
        repeats, [&] { CloseExtendedFilter(t); }, [&] { kept = RunExtendedFilter(t, xs); });
    std::printf("  extended filter kept %d\n", kept);
    Report("extended filter, three conditions, NOT on the third", s, 0.15);
    // The last round leaves the filter closed, so the searches below run over the whole table.
    s = Best(
        repeats, [&] { RunExtendedFilter(t, xs); }, [&] { CloseExtendedFilter(t); });
    Report("close extended filter", s, 0.15);

    // Searches over all fields that find nothing.
    SearchSettings ss;
    ss.text = "qqzzy";
    // Valid columns end at ColumnCount() - 1; the value one past them asks for a search in all
    // fields.
    ss.column = t.ColumnCount();
    int found = 0;
    // Reads ss by reference, so the settings changed between measurements take effect without a
    // new lambda. The focus is reset so that rounds start alike. A text that is nowhere in the
    // table forces the search through to the end, and found then stays negative.
    auto search = [&] {
        t.SetFocus(-1);
        found = FindSearchRow(t, ss, [](int) {});
    };
    s = Best(repeats, {}, search);
    Report("search all fields, prefix, nothing found", s, 0.3);
    ss.anyway = true;
    s = Best(repeats, {}, search);
    Report("search all fields, anywhere, no case, nothing found", s, 0.3);
    // The run without case is the yardstick for the expressions below, since they ignore case too.
    const double anywaySearch = s;
    ss.caseSensitive = true;
    s = Best(repeats, {}, search);
    Report("search all fields, anywhere, case, nothing found", s, 0.3);
    // Every field of 1M records x 10 columns through a regular expression.
    ss.regex = true;
    for (const char* expression : {"qqzzy", "q{2}z+y$", "^(qq|zz)\\d"}) {
        ss.text = expression;
        // The measurement before the loop left this on.
        ss.caseSensitive = false;
        s = Best(repeats, {}, search);
        const std::string what = std::string("regex search all fields, no case: ") + expression;
        Report(what.c_str(), s, 2 * anywaySearch);
    }
    ss.regex = false;
    ss.text = "qqzzy";
    ss.caseSensitive = false;
    ss.text = "qqzzy parcel2 xx";
    // The field must contain all three words, each as a whole word, so a field holding just one of
    // them is no hit.
    ss.mode = MatchMode::AllWords;
    ss.wholeWords = true;
    s = Best(repeats, {}, search);
    Report("search all fields, all the words, nothing found", s, 0.3);
    if (found >= 0) std::printf("  unexpected hit at %d\n", found);

    // Replace All with groups: the ids ending in 7 (a tenth of the records) turn
    // their last digit to the front.
    {
        class AllAtOnce final : public IReplaceConfirm {
        public:
            // Answers the first question with "replace all", so no further answers are needed and
            // the timing covers the replacing alone.
            ConfirmAnswer Confirm(const ConfirmRequest&) override { return ConfirmAnswer::ReplaceAll; }
        } confirm;
        ReplaceSettings rs;
        // The lazy group 1 grows until the final 7 is left for group 2: "1237" splits into "123"
        // and "7" and becomes "7-123". The id "7" alone does not match, because group 1 needs at
        // least one digit.
        rs.search = "^(\\d+?)(7)$";
        rs.replacement = "$2-$1";
        rs.regex = true;
        rs.caseSensitive = true;
        rs.fieldPosition = 0;
        int replaced = 0;
        s = Best(
            repeats,
            [&] {
                // A reload is needed in each round: a replaced id such as "7-123" no longer
                // matches the expression, so a second round would find nothing to do.
                t.ClearTable();
                BuildTable(t, text);
                t.SetFocus(0);
            },
            [&] { replaced = RunReplace(t, rs, confirm).replacements; });
        std::printf("  replacements %d\n", replaced);
        Report("regex Replace All with groups (Id ^(\\d+?)(7)$ -> $2-$1)", s, 1.0);
        t.ClearTable();
        BuildTable(t, text);
    }

    // Duplicates on City + Category + Quantity against the full sort alone.
    {
        ColumnFlags none{};
        t.SetExportColumnFlags(none);
    }
    // The export flags choose the columns that the full sort and the duplicate search compare.
    // They are set again after each reload below, so the measurements do not depend on what
    // ClearTable leaves of them.
    for (int p : {3, 7, 8}) t.SetExportColumnFlag(p, true);
    // Reloading puts the records back in generated order; otherwise later rounds would sort a
    // table that is already sorted.
    const double sortOnly = Best(
        repeats,
        [&] {
            t.ClearTable();
            BuildTable(t, text);
            for (int p : {3, 7, 8}) t.SetExportColumnFlag(p, true);
        },
        [&] { FullSort(t, false); });
    int dups = 0;
    const double dupTime = Best(
        repeats,
        [&] {
            t.ClearTable();
            BuildTable(t, text);
            for (int p : {3, 7, 8}) t.SetExportColumnFlag(p, true);
        },
        [&] { dups = SelectDuplicates(t, false); });
    // Has to follow the measurement above without a reload, since this pass works on records
    // already in sorted order. Only the selection is undone between rounds.
    const double passOnly = Best(
        repeats, [&] { t.DeselectAll(); }, [&] { dups = SelectSortedDuplicates(t, false); });
    std::printf("  full sort alone %.4f s, duplicate pass alone %.4f s; duplicates selected %d\n", sortOnly,
                passOnly, dups);
    // The limit moves with the machine: the measured sort plus 0.1 s for finding and marking the
    // duplicates, so a sort of 0.6 s allows 0.7 s.
    Report("select duplicated records", dupTime, sortOnly + 0.1);

    s = Best(repeats, {}, [&] { InvertSelection(t, [](int) {}); });
    Report("invert selection", s, 0.02);
    // Deselecting first makes each round mark the records anew.
    s = Best(
        repeats, [&] { t.DeselectAll(); }, [&] { SelectAllRecords(t); });
    Report("select all", s, 0.02);

    std::printf("%s\n", failures ? "SOME LIMITS MISSED" : "all limits met");
    return failures ? 1 : 0;
}
