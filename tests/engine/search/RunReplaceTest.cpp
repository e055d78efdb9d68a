/*
 * Drives RunReplace from start to finish with scripted answers in place of a dialog. A test fills
 * a table, queues the answers, runs the replace, then compares the column texts, focus and
 * selection with what the confirmations were shown. The answers must be queued before the run,
 * because an empty queue cancels it. The table reports to the shared messages, so "End of File"
 * tells a run that reached its end from a cancelled one. The last test covers the small rules
 * around the dialogs without running a replace.
 */
#include <gtest/gtest.h>

#include <deque>

#include "SearchFixtures.h"
#include "TestSupport.h"
#include "engine/search/ReplaceConfirm.h"
#include "engine/search/RunReplace.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// Plays back answers and records what each confirmation showed.
class ScriptedConfirm : public IReplaceConfirm {
public:
    // The field text and the selected flag are copied at the moment of asking. Later replacements
    // change the record, so reading the table after the run would not show what the user saw.
    struct Asked {
        int row, column;
        size_t start, length;
        std::string field;
        bool selected;
    };
    ConfirmAnswer Confirm(const ConfirmRequest& r) override {
        asked.push_back({r.row, r.column, r.start, r.length,
                         std::string(r.table.RecordAt(r.row).Field(static_cast<size_t>(r.column))),
                         r.table.IsSelected(r.row)});
        // A run that asks more often than scripted gets Cancel and ends; front() on an empty deque
        // would be undefined behaviour.
        if (answers.empty()) return ConfirmAnswer::Cancel;
        ConfirmAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<ConfirmAnswer> answers;
    std::vector<Asked> asked;
};

class RunReplaceTest : public ::testing::Test {
protected:
    void SetUp() override { t.SetMessages(&msgs); }
    // The position counts columns as displayed, not as stored. A position equal to the column
    // count means all fields, so 2 covers both columns of a two-column table.
    ReplaceSettings Settings(std::string search, std::string replacement, int position = 0) {
        ReplaceSettings s;
        s.search = std::move(search);
        s.replacement = std::move(replacement);
        s.fieldPosition = position;
        return s;
    }
    Table t;
    ScriptedMessages msgs;
    ScriptedConfirm confirm;
};

TEST_F(RunReplaceTest, ReplaceAllGoesOnBehindTheInsertedText) {
    FillTable(t, {"f"}, {{"banana"}, {"cat concat cat"}});
    confirm.answers = {ConfirmAnswer::ReplaceAll};
    ReplaceOutcome out = RunReplace(t, Settings("a", "aa"), confirm);
    // Each "a" of "banana" becomes "aa": b-aa-n-aa-n-aa. Searching the inserted text again would
    // find the same letter without end.
    EXPECT_EQ(ColumnTexts(t, 0)[0], "baanaanaa");
    EXPECT_EQ(out.replacements, 6);  // 3 in banana, 3 in cat concat cat
    EXPECT_EQ(confirm.asked.size(), 1u);
    EXPECT_TRUE(t.Modified());
    EXPECT_EQ(msgs.LastText(), "End of File");
    EXPECT_EQ(msgs.shown.back().caption, "Replace");

    // After the first replacement the search goes on at offset 3 and meets "cat" at offset 7,
    // inside "concat". That hit fails the whole-word test and ends the field, so the free "cat" at
    // offset 11 stays.
    ReplaceSettings ww = Settings("cat", "dog");
    ww.wholeWord = true;
    Table u;
    FillTable(u, {"f"}, {{"cat concat cat"}});
    confirm.answers = {ConfirmAnswer::ReplaceAll};
    RunReplace(u, ww, confirm);
    EXPECT_EQ(ColumnTexts(u, 0)[0], "dog concat cat");  // the next occurrence is inside concat
}

TEST_F(RunReplaceTest, CaseInsensitiveInsertsAsTyped) {
    FillTable(t, {"f"}, {{"abc ABC"}});
    confirm.answers = {ConfirmAnswer::Replace, ConfirmAnswer::Replace};
    RunReplace(t, Settings("ABC", "x"), confirm);
    EXPECT_EQ(ColumnTexts(t, 0)[0], "x x");
    ASSERT_EQ(confirm.asked.size(), 2u);
    EXPECT_EQ(confirm.asked[1].field, "x ABC");  // the dialog sees the change already made
    // The second hit stood at offset 4 in "abc ABC"; it is at 2 now because the first replacement
    // shortened the field by two bytes.
    EXPECT_EQ(confirm.asked[1].start, 2u);
}

TEST_F(RunReplaceTest, SkipSkipFieldSkipRecordAndCancel) {
    FillTable(t, {"a", "b"}, {{"xx", "x"}, {"x", "x"}, {"x", "x"}});
    // Row 0: Skip the first x of "xx", Replace the second, then Skip Field;
    // row 0 col b is next: Skip Record; row 1 col a: Replace; row 1 col b: Cancel.
    confirm.answers = {ConfirmAnswer::Skip, ConfirmAnswer::Replace, ConfirmAnswer::SkipRecord,
                       ConfirmAnswer::Replace, ConfirmAnswer::Cancel};
    // Five answers meet five questions: row 0 column a at offsets 0 and 1, row 0 column b, row 1
    // column a, row 1 column b. Row 2 is not reached.
    ReplaceOutcome out = RunReplace(t, Settings("x", "y", 2), confirm);
    EXPECT_TRUE(out.cancelled);
    EXPECT_EQ(ColumnTexts(t, 0), (std::vector<std::string>{"xy", "y", "x"}));
    EXPECT_EQ(ColumnTexts(t, 1), (std::vector<std::string>{"x", "x", "x"}));
    ASSERT_EQ(confirm.asked.size(), 5u);
    EXPECT_EQ(confirm.asked[0].start, 0u);
    EXPECT_EQ(confirm.asked[1].start, 1u);
    EXPECT_EQ(confirm.asked[2].column, 1);
    EXPECT_EQ(confirm.asked[3].row, 1);
    EXPECT_TRUE(msgs.shown.empty());  // no End of File after a cancel
    // The last replacement before the cancel was in row 1 column a, and the focus ends there too.
    EXPECT_EQ(out.lastChangedRow, 1);
    EXPECT_EQ(t.FocusedIndex(), 1);
    EXPECT_TRUE(t.Modified());  // earlier replacements stay

    // The second run starts at the focused row 2. Skip Field leaves its column a alone, and
    // Replace All then changes column b without another question.
    confirm.asked.clear();
    confirm.answers = {ConfirmAnswer::SkipField, ConfirmAnswer::ReplaceAll};
    t.SetFocus(2);
    RunReplace(t, Settings("x", "z", 2), confirm);
    EXPECT_EQ(t.RecordAt(2).Field(0), "x");
    EXPECT_EQ(t.RecordAt(2).Field(1), "z");
}

TEST_F(RunReplaceTest, PatternOffersEveryFieldFromTheFocusedRecord) {
    FillTable(t, {"a", "b"}, {{"1", "p"}, {"2", "q"}, {"", "r"}, {"4", "s"}});
    // Column b is now displayed first and column a second, so a mix-up of display position and
    // column index would change the wrong column.
    t.SetColumnOrder({1, 0});
    ReplaceSettings s = Settings("$", ";", 1);  // display position 1 = column a
    s.usePattern = true;
    t.SetFocus(1);
    confirm.answers = {ConfirmAnswer::Skip, ConfirmAnswer::ReplaceAll};
    ReplaceOutcome out = RunReplace(t, s, confirm);
    // Row 0 lies before the focus and stays "1", row 1 is skipped, and rows 2 and 3 get the ";".
    // The empty field of row 2 counts as well, since it also has an end.
    EXPECT_EQ(ColumnTexts(t, 0), (std::vector<std::string>{"1", "2", ";", "4;"}));
    EXPECT_EQ(ColumnTexts(t, 1), (std::vector<std::string>{"p", "q", "r", "s"}));
    ASSERT_EQ(confirm.asked.size(), 2u);
    EXPECT_EQ(confirm.asked[0].row, 1);
    EXPECT_EQ(confirm.asked[0].start, 0u);  // "$" selects the last byte
    EXPECT_EQ(confirm.asked[0].length, 1u);
    EXPECT_EQ(out.replacements, 2);
    // The run leaves one row selected and the focus on row 3, the last one changed.
    EXPECT_EQ(t.SelectedCount(), 1);
    EXPECT_EQ(t.FocusedIndex(), 3);
}

TEST_F(RunReplaceTest, MarkedBlockVisitsOnlySelectedAndKeepsTheSelection) {
    FillTable(t, {"f"}, {{"a"}, {"a"}, {"a"}, {"a"}, {"a"}});
    for (int i : {0, 2, 4}) t.SetSelected(i, true);
    EXPECT_TRUE(MarkedBlockDefault(t));
    ReplaceSettings s = Settings("a", "b");
    s.markedBlockOnly = true;
    confirm.answers = {ConfirmAnswer::Replace, ConfirmAnswer::Replace, ConfirmAnswer::Replace};
    RunReplace(t, s, confirm);
    EXPECT_EQ(ColumnTexts(t, 0), (std::vector<std::string>{"b", "a", "b", "a", "b"}));
    // Outside a marked block a replace leaves a single row selected; here the three marked rows
    // must survive the run.
    EXPECT_EQ(t.SelectedIndices(), (std::vector<int>{0, 2, 4}));
    // The flag was recorded during the run, so this also shows that the selection was intact at
    // each question and not merely restored at the end.
    for (const auto& a : confirm.asked) EXPECT_TRUE(a.selected);
}

TEST_F(RunReplaceTest, NothingFoundOnlyShowsEndOfFile) {
    FillTable(t, {"f"}, {{"abc"}});
    RunReplace(t, Settings("zzz", "y"), confirm);
    EXPECT_TRUE(confirm.asked.empty());
    // FillTable marks the table as saved, so a set flag could only come from the run itself.
    EXPECT_FALSE(t.Modified());
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].text, "End of File");
}

TEST_F(RunReplaceTest, AcceptingTheDialogChecksPatternAndText) {
    // A pattern is exactly one byte; the trailing blank makes this one invalid.
    ReplaceSettings s = Settings("^ ", "x");
    s.usePattern = true;
    EXPECT_FALSE(AcceptReplaceDialog(s, msgs));
    EXPECT_EQ(msgs.LastText(), "Pattern not valid.");
    EXPECT_EQ(msgs.shown.back().caption, "Replace");
    EXPECT_EQ(msgs.shown.back().icon, MsgIcon::Warning);
    s.usePattern = false;
    s.search.clear();
    EXPECT_FALSE(AcceptReplaceDialog(s, msgs));
    EXPECT_EQ(msgs.shown.size(), 1u);  // silently
    s.search = "a";
    EXPECT_TRUE(AcceptReplaceDialog(s, msgs));

    FillTable(t, {"a", "b"}, {});
    s.fieldPosition = 7;  // beyond the columns: all fields
    // With two columns the indices are 0 and 1, and the result 2, the column count, stands for all
    // fields.
    EXPECT_EQ(ReplaceColumn(t, s), 2);
    EXPECT_EQ(ConfirmCaption(4), "Replace - Record n. 5");
    s.search = "|";
    s.usePattern = true;
    EXPECT_EQ(ConfirmSearchLine(s), "|  (Pattern)");
    // The view starts ten bytes before the hit, 25 giving 15. For a hit at 4 it has to stop at 0,
    // because an unsigned 4 - 10 would wrap to a huge offset.
    EXPECT_EQ(ConfirmFirstVisible(25), 15u);
    EXPECT_EQ(ConfirmFirstVisible(4), 0u);
}

}  // namespace
