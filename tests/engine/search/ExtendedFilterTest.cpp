/*
 * Exercises record filtering from single conditions up to whole runs over a table. The early tests
 * mostly apply conditions and their joins to hand-built records. The fixture tests then pass a
 * small table and its settings to the report, filter, distinct-value and dialog functions, and
 * read the outcome back from the table, the recorded messages and the progress sink. Conditions
 * name columns by index, while new documents and dialog lists go by display order, so the fixture
 * makes the two differ. Each fixture test gets a fresh table, but steps inside one test build on
 * the state left by earlier steps.
 */
#include <gtest/gtest.h>

#include <memory>

#include "SearchFixtures.h"
#include "TestSupport.h"
#include "engine/search/DistinctValues.h"
#include "engine/search/ExtendedFilter.h"
#include "engine/search/ExtendedFilterDialogRules.h"
#include "engine/search/RunReport.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// The defaults give a comparison that ignores case and is not negated. The tests below pass kind 2
// where case must count and kind 3 for comparing numbers.
FilterCondition Cond(int column, FilterOperator op, std::string text, int kind = 1, bool negate = false) {
    FilterCondition c;
    c.column = column;
    c.op = op;
    c.text = std::move(text);
    c.kind = kind;
    c.negate = negate;
    return c;
}

TEST(ExtendedFilter, ConditionOperators) {
    Record r{"150", "Apple pie", ""};
    EXPECT_TRUE(TestCondition(Cond(1, FilterOperator::StartWith, "apple"), r));
    EXPECT_FALSE(TestCondition(Cond(1, FilterOperator::StartWith, "apple", 2), r));
    // An empty search text passes even on an empty field, for StartWith and Include alike.
    EXPECT_TRUE(TestCondition(Cond(2, FilterOperator::StartWith, ""), r));
    EXPECT_TRUE(TestCondition(Cond(2, FilterOperator::Include, ""), r));
    EXPECT_TRUE(TestCondition(Cond(1, FilterOperator::Include, "PIE"), r));
    EXPECT_FALSE(TestCondition(Cond(1, FilterOperator::Include, "PIE", 2), r));
    EXPECT_TRUE(TestCondition(Cond(1, FilterOperator::Include, "e p"), r));  // no whole-word test
    EXPECT_TRUE(TestCondition(Cond(1, FilterOperator::Equal, "APPLE PIE"), r));
    EXPECT_FALSE(TestCondition(Cond(1, FilterOperator::Equal, "APPLE PIE", 2), r));
    // "Apple pie" begins with "Apple" and is longer, so it ranks as greater.
    EXPECT_TRUE(TestCondition(Cond(1, FilterOperator::Greater, "Apple"), r));
    EXPECT_TRUE(TestCondition(Cond(1, FilterOperator::Smaller, "b"), r));
    // NOT Greater is smaller or equal.
    EXPECT_TRUE(TestCondition(Cond(1, FilterOperator::Greater, "apple pie", 1, true), r));
    // A kind outside 1..9 compares as equal.
    EXPECT_TRUE(TestCondition(Cond(1, FilterOperator::Equal, "zzz", 12), r));
    // "Apple pie" would rank above "a" under kind 1. Kind 0 makes the two equal, so Greater fails.
    EXPECT_FALSE(TestCondition(Cond(1, FilterOperator::Greater, "a", 0), r));
}

TEST(ExtendedFilter, NumericComparisonFallsBackToTextForZeroAndTies) {
    Table t;
    test::FillTable(t, {"price"}, {{"150"}, {"99"}, {"1e3"}, {"100"}, {"abc"}});
    ExtendedFilterSettings s;
    // 150 and 1e3 (1000) exceed 100 as numbers, and 99 does not, although as text "99" would sort
    // after "100". The field "100" ties, and its text is equal too, so it fails. "abc" is no
    // number and passes as text, since letters sort after digits.
    s.conditions[0] = Cond(0, FilterOperator::Greater, "100", 3);
    RunReport(t, s, ReportMode::Filter);
    EXPECT_EQ(test::ColumnTexts(t, 0), (std::vector<std::string>{"150", "1e3", "abc"}));
    Record one{"1.0"};
    // 1.0 and 1 tie as numbers, so the texts decide, and "1.0" differs from "1".
    EXPECT_FALSE(TestCondition(Cond(0, FilterOperator::Equal, "1", 3), one));
    EXPECT_TRUE(TestCondition(Cond(0, FilterOperator::Smaller, "1.0", 3, true), one));  // NOT Smaller
}

TEST(ExtendedFilter, JoinsGoStrictlyLeftToRight) {
    // A OR B AND C == (A OR B) AND C: with A true, B false, C false the answer is false.
    ExtendedFilterSettings s;
    s.conditions[0] = Cond(0, FilterOperator::Equal, "a");
    s.conditions[1] = Cond(1, FilterOperator::Equal, "b");
    s.conditions[2] = Cond(2, FilterOperator::Equal, "c");
    s.joinAnd = {false, true};
    const int n = 3;
    // Runs all 8 truth patterns against all 4 join pairs. With bits 1 and joins 2, (A OR B) is
    // true and AND C makes it false, whereas giving AND precedence would yield true.
    for (int bits = 0; bits < 8; ++bits) {
        const bool a = bits & 1, b = bits & 2, c = bits & 4;
        Record r{a ? "a" : "-", b ? "b" : "-", c ? "c" : "-"};
        for (int joins = 0; joins < 4; ++joins) {
            s.joinAnd = {(joins & 1) != 0, (joins & 2) != 0};
            const bool first = s.joinAnd[0] ? (a && b) : (a || b);
            const bool expected = s.joinAnd[1] ? (first && c) : (first || c);
            EXPECT_EQ(TestRecord(s, r), expected) << bits << "/" << joins;
            // The prepared form must give the same answer as TestRecord for every combination.
            EXPECT_EQ(PreparedConditions(s, n).Test(r), expected) << bits << "/" << joins;
        }
    }
    // With condition 2 set to none, a condition 3 left over from earlier is ignored.
    s.conditions[1].column = kNoColumn;
    // With both joins set to AND, condition 3 would reject this record, whose third field is "-".
    // Passing shows that it was not consulted.
    s.joinAnd = {true, true};
    Record onlyA{"a", "-", "-"};
    EXPECT_TRUE(TestRecord(s, onlyA));
    EXPECT_TRUE(PreparedConditions(s, n).Test(onlyA));
}

// The starting condition, "an" at the start of Name in either case, passes Anna, anton and ANNE:
// records 0, 2 and 4 of five.
class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        FillTable(t, {"Name", "City"},
                  {{"Anna", "Lyon"}, {"Bruno", "Graz"}, {"anton", "Lyon"}, {"Clara", "Cork"}, {"ANNE", ""}});
        // Display position 0 shows City (index 1) and position 1 shows Name (index 0).
        t.SetColumnOrder({1, 0});
        // Clears the modified state left by filling the table, so a later Modified() check
        // reflects only what the test did.
        t.MarkSaved();
        t.SetMessages(&msgs);
        t.SetProgressSink(&progress);
        s.conditions[0] = Cond(0, FilterOperator::StartWith, "an");
    }
    Table t;
    ScriptedMessages msgs;
    RecordingProgress progress;
    ExtendedFilterSettings s;
};

// The report's table holds bytes of the source's file: it is read and written in
// the source's form, with its widths.
TEST_F(ReportTest, TheNewDocumentTakesTheFileFormOfItsSource) {
    t.fileFormat.encoding = "Windows-1252";
    t.fileFormat.chars.delimiter = ',';
    t.fileFormat.chars.quote = '"';
    t.fileFormat.lineEnd = LineEnd::Lf;
    t.origin.encodingFromFile = true;
    for (int c = 0; c < t.ColumnCount(); ++c) t.SetColumnWidth(c, 70 + 10 * c);
    Table created;
    auto factory = [&](const Table&) { return &created; };
    EXPECT_EQ(RunReport(t, s, ReportMode::NewDocument, factory), 3);
    EXPECT_EQ(created.fileFormat.encoding, "Windows-1252");
    EXPECT_EQ(created.fileFormat.chars.delimiter, ',');
    EXPECT_EQ(created.fileFormat.chars.quote, '"');
    EXPECT_EQ(created.fileFormat.lineEnd, LineEnd::Lf);
    EXPECT_TRUE(created.origin.encodingFromFile);
    ASSERT_EQ(created.ColumnCount(), t.ColumnCount());
    // Widths follow their columns into display order: position 0 is City with 80, position 1 is
    // Name with 70.
    for (int p = 0; p < t.ColumnCount(); ++p)
        EXPECT_EQ(created.ColumnAt(p).width, t.ColumnAt(t.DisplayToColumnIndex(p)).width) << p;
}

TEST_F(ReportTest, SelectModeSelectsEveryPassingRecord) {
    EXPECT_EQ(RunReport(t, s, ReportMode::Select), 3);
    EXPECT_EQ(t.SelectedIndices(), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(t.FocusedIndex(), 0);
    // One progress run is expected, with all five records as its total, not just the three that
    // pass.
    EXPECT_EQ(progress.totals, (std::vector<int64_t>{5}));
    EXPECT_EQ(progress.closed, 1);
    EXPECT_TRUE(msgs.shown.empty());
}

TEST_F(ReportTest, NewDocumentCopiesInDisplayOrder) {
    Table created;
    int calls = 0;
    auto factory = [&](const Table&) {
        ++calls;
        return &created;
    };
    // The column made beforehand must be gone after the report, which leaves exactly the two
    // source columns.
    created.CreateColumns({"junk"});
    EXPECT_EQ(RunReport(t, s, ReportMode::NewDocument, factory), 3);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(created.ColumnCount(), 2);
    EXPECT_EQ(created.ColumnName(0), "City");
    ASSERT_EQ(created.RecordCount(), 3);
    EXPECT_EQ(created.RecordAt(0).Field(0), "Lyon");
    EXPECT_EQ(created.RecordAt(2).Field(1), "ANNE");
    EXPECT_EQ(created.FocusedIndex(), 0);
    EXPECT_TRUE(created.Modified());
    EXPECT_EQ(t.RecordCount(), 5);

    // Nothing found: no document is made.
    s.conditions[0].text = "zzz";
    calls = 0;
    EXPECT_EQ(RunReport(t, s, ReportMode::NewDocument, factory), 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(msgs.LastText(), "No records found.");
    EXPECT_EQ(msgs.shown.back().caption, "Report");

    s.conditions[0].text = "an";
    // A factory that returns null leads to an error message, and the source's selection stays
    // empty.
    auto failing = [](const Table&) -> Table* { return nullptr; };
    RunReport(t, s, ReportMode::NewDocument, failing);
    EXPECT_EQ(msgs.LastText(), "Error creating new document");
    EXPECT_EQ(t.SelectedCount(), 0);
}

TEST_F(ReportTest, FilterHidesFailingInOrderAndRefineNarrows) {
    EXPECT_EQ(RunExtendedFilter(t, s), 3);
    EXPECT_EQ(t.FilterMode(), 2);
    EXPECT_EQ(ColumnTexts(t, 0), (std::vector<std::string>{"Anna", "anton", "ANNE"}));
    EXPECT_EQ(HiddenTexts(t, 0), (std::vector<std::string>{"Bruno", "Clara"}));
    EXPECT_EQ(t.FocusedIndex(), 0);

    ExtendedFilterSettings refine;
    // Of the three visible records, Anna and anton are in Lyon. ANNE has an empty City and joins
    // the hidden ones.
    refine.conditions[0] = Cond(1, FilterOperator::Equal, "lyon");
    refine.refine = true;
    EXPECT_EQ(RunExtendedFilter(t, refine), 2);
    EXPECT_EQ(ColumnTexts(t, 0), (std::vector<std::string>{"Anna", "anton"}));
    EXPECT_EQ(HiddenTexts(t, 0), (std::vector<std::string>{"Bruno", "Clara", "ANNE"}));

    // Without Refine it starts again from all records.
    refine.refine = false;
    EXPECT_EQ(RunExtendedFilter(t, refine), 2);
    EXPECT_EQ(HiddenTexts(t, 0), (std::vector<std::string>{"Bruno", "Clara", "ANNE"}));
    // RecordCount counts visible records only. Closing the filter brings it back to five without
    // marking the table modified.
    EXPECT_EQ(t.RecordCount(), 2);

    CloseExtendedFilter(t);
    EXPECT_EQ(t.FilterMode(), 0);
    EXPECT_EQ(t.RecordCount(), 5);
    EXPECT_FALSE(t.Modified());
}

TEST_F(ReportTest, FilterThatHidesNothingLeavesModeZeroAndAllHiddenSaysNoRecords) {
    s.conditions[0] = Cond(0, FilterOperator::StartWith, "");
    EXPECT_EQ(RunExtendedFilter(t, s), 5);
    EXPECT_EQ(t.FilterMode(), 0);
    EXPECT_TRUE(msgs.shown.empty());
    s.conditions[0] = Cond(0, FilterOperator::Include, "qqq");
    EXPECT_EQ(RunExtendedFilter(t, s), 0);
    EXPECT_EQ(msgs.LastText(), "No records found.");
    EXPECT_EQ(t.RecordCount(), 0);
    // The mode depends on whether records were hidden, not on whether some remain.
    EXPECT_EQ(t.FilterMode(), 2);
}

TEST_F(ReportTest, DistinctValuesIgnoreCaseAndEmptyAndCanStop) {
    std::vector<std::string> values;
    EXPECT_EQ(CollectDistinctValues(t, 1, values), 0);
    // Lyon occurs twice and ANNE's City is empty, which leaves three sorted values.
    EXPECT_EQ(values, (std::vector<std::string>{"Cork", "Graz", "Lyon"}));
    values.clear();
    CollectDistinctValues(t, 0, values);
    EXPECT_EQ(values.size(), 5u);
    values.clear();
    EXPECT_EQ(CollectDistinctValues(t, kNoColumn, values), 0);
    EXPECT_TRUE(values.empty());

    Table big;
    big.CreateColumns({"v"});
    std::vector<Record> rows;
    for (int i = 0; i < 5000; ++i) {
        std::string v = std::to_string(i);
        rows.emplace_back(std::initializer_list<std::string_view>{v});
    }
    big.AppendRecords(std::move(rows));
    // A callback returning true stops the collection and gives -1. The values gathered so far
    // stay: all 5000 are different, so 1024 values mean 1024 records were read.
    EXPECT_EQ(CollectDistinctValues(big, 0, values, [] { return true; }), -1);
    EXPECT_EQ(values.size(), 1024u);
}

TEST_F(ReportTest, DialogFieldPositionsAndEnabling) {
    // Column indexes 0 Name, 1 City; display order City, Name.
    s.conditions[1].column = 1;
    std::array<int, 3> pos = OpeningFieldPositions(t, s);
    // Name is at display position 1 and City at 0. The unset third condition gets 2, the position
    // just past the two columns, where the "- NONE -" entry stands.
    EXPECT_EQ(pos, (std::array<int, 3>{1, 0, 2}));
    EXPECT_TRUE(Row2Enabled(pos[1], 2));
    // Row 3 stays disabled here because its own position, 2, means no field.
    EXPECT_FALSE(Row3Enabled(pos[1], pos[2], 2));
    // Storing reverses the mapping: position 0 becomes column 1, position 1 becomes column 0, and
    // position 2 becomes an index beyond the columns, meaning none.
    StoreFieldPositions(t, s, {0, 2, 1});
    EXPECT_EQ(s.conditions[0].column, 1);
    EXPECT_GE(s.conditions[1].column, t.ColumnCount());
    EXPECT_EQ(s.conditions[2].column, 0);
    EXPECT_EQ(FieldListEntries(t, true).back(), "- NONE -");
    EXPECT_EQ(FieldListEntriesWithAllFields(t).back(), "- ALL FIELDS -");
    s.conditions[0].column = 40;
    EXPECT_EQ(OpeningFieldPositions(t, s)[0], 1);  // beyond the columns: the last one
}

}  // namespace
