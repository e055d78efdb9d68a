/*
 * Checks how an edit box completes typed text from the records of a table, and how a date and a
 * time are written for insertion. The fixture fills a one-column table, and its helper plays a
 * single keystroke: it replaces the selection, hands the text to AutoComplete and returns the new
 * state. Feeding that state into the next call carries text and selection from key to key, so the
 * order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include "EditTestTable.h"
#include "engine/edit/AutoComplete.h"
#include "engine/edit/DateTimeText.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

class AutoCompletion : public ::testing::Test {
protected:
    void SetUp() override { FillTable(t, {"City"}, {{"Berlin"}, {"Bern"}, {"Paris"}, {"editing"}}); }
    // Types `c` over the selection of `state` as an edit box would, then completes.
    Completion Type(const Completion& state, char c, int record = 3, bool cs = false) {
        Completion typed;
        typed.text = state.text.substr(0, static_cast<size_t>(state.selectionStart)) + c +
                     state.text.substr(static_cast<size_t>(state.selectionEnd));
        typed.selectionStart = typed.selectionEnd = state.selectionStart + 1;
        CompletionInput in{typed.text, typed.selectionStart, typed.selectionEnd, true, record, 0, cs};
        auto out = AutoComplete(t, in);
        // Without a completion the typed text comes back with the caret after the new character,
        // so the next keystroke can still follow.
        return out ? *out : typed;
    }
    Table t;
};

TEST_F(AutoCompletion, BerlinThenBern) {
    Completion s;
    s = Type(s, 'B');
    EXPECT_EQ(s.text, "Berlin");
    EXPECT_EQ(s.selectionStart, 1);
    EXPECT_EQ(s.selectionEnd, 6);  // "erlin" selected
    // The 'e' replaces the selected "erlin", so AutoComplete sees "Be" with the caret at 2.
    s = Type(s, 'e');
    s = Type(s, 'r');
    EXPECT_EQ(s.text, "Berlin");
    EXPECT_EQ(s.selectionStart, 3);
    // "Bern" no longer fits Berlin, so the next candidate wins. Nothing is left to select, hence 4
    // to 4, yet it counts as completed.
    s = Type(s, 'n');
    EXPECT_EQ(s.text, "Bern");
    EXPECT_TRUE(s.completed);
    EXPECT_EQ(s.selectionStart, 4);
    EXPECT_EQ(s.selectionEnd, 4);
}

TEST_F(AutoCompletion, LetterCaseAndWhichRecordsAreCandidates) {
    Completion s = Type({}, 'b');
    EXPECT_EQ(s.text, "Berlin");  // the candidate's own spelling
    s = Type({}, 'b', 3, true);
    EXPECT_EQ(s.text, "b");
    EXPECT_FALSE(s.completed);
    EXPECT_EQ(Type({}, 'B', 0).text, "B");         // record 0 never completes
    EXPECT_EQ(Type({}, 'P', 2).text, "P");         // Paris is not above record 2
    EXPECT_EQ(Type({}, 'e', -1).text, "editing");  // a new record looks at all records
    EXPECT_EQ(Type({}, 'P', -1).text, "Paris");
}

TEST_F(AutoCompletion, CaretInsideTheTextKeepsTheSelection) {
    // The caret stands after 'B' with "xr" behind it, so the text is being edited in the middle.
    CompletionInput in{"Bxr", 1, 1, true, 3, 0, false};
    auto out = AutoComplete(t, in);
    ASSERT_TRUE(out);
    EXPECT_FALSE(out->completed);
    EXPECT_EQ(out->selectionStart, 1);
    EXPECT_EQ(out->selectionEnd, 1);
    CompletionInput none{"Pa", 0, 0, false, -1, 0, false};
    out = AutoComplete(t, none);
    EXPECT_EQ(out->text, "Paris");
    EXPECT_EQ(out->selectionStart, 2);  // no selection information: the rest is selected
    EXPECT_EQ(out->selectionEnd, 5);
    EXPECT_FALSE(AutoComplete(t, {"", 0, 0, true, 3, 0, false}));
}

TEST(InsertDateTime, Formats) {
    std::tm when{};
    when.tm_year = 2024 - 1900;
    // Months count from 0 in std::tm, so 2 is March and prints as 03.
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 14;
    when.tm_min = 5;
    EXPECT_EQ(FormatInsertDate(when, true), "05-03-2024");
    EXPECT_EQ(FormatInsertDate(when, false), "03-05-2024");
    EXPECT_EQ(FormatInsertTime(when, true), "14:05");
    EXPECT_EQ(FormatInsertTime(when, false), "02:05PM");
    EXPECT_EQ(InsertDateNow(true).size(), 10u);
}

}  // namespace
