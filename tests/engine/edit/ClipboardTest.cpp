/*
 * Checks copying records to the clipboard and pasting them back, from the splitting of raw text up
 * to complete pastes into a table. The first tests feed text to the line, record and field
 * splitters and compare the pieces. The others use a small table, a clipboard whose steps can fail
 * on demand and a message recorder, so that return codes, messages and table state can be checked
 * together. Several tests depend on copy and paste agreeing about column order, delimiter and
 * quote, since copied text has to come back as the same record.
 */
#include <gtest/gtest.h>

#include "EditTestTable.h"
#include "TestSupport.h"
#include "engine/edit/ClipboardCopy.h"
#include "engine/edit/ClipboardPaste.h"
#include "engine/edit/PasteParser.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// A clipboard whose steps can be made to fail one by one.
class FakeClipboard : public IClipboard {
public:
    // Counts failed attempts too, so a count of 0 proves that the clipboard was never approached.
    bool Open() override {
        ++opens;
        return !failOpen;
    }
    bool Empty() override { return !failEmpty; }
    int PutText(std::string_view t) override {
        // A failing put leaves the earlier text in place.
        if (putCode != 0) return putCode;
        text = t;
        hasText = true;
        return 0;
    }
    bool GetText(std::string& out) override {
        // Having no text is a failure, which differs from holding an empty text.
        if (!hasText) return false;
        out = text;
        return true;
    }
    bool Close() override { return !failClose; }
    bool failOpen = false, failEmpty = false, failClose = false;
    int putCode = 0;
    int opens = 0;
    bool hasText = false;
    std::string text;
};

// CRLF, a lone LF and a lone CR each count as one break, and a break at the very end starts no
// further line. In "a\n\r\nb" the LF ends a, then the CRLF ends an empty line.
TEST(PasteLines, EveryBreakEndsExactlyOneLine) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\nb\n", {"a", "", "b"}},            // an empty line of LF-only text stays
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},  // no LF is left inside a CR-ended line
        {"a\r\rb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"", {}},
        {"last", {"last"}},
        {"a\n\r\nb", {"a", "", "b"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (std::string_view l : SplitPasteLines(c.text)) got.emplace_back(l);
        EXPECT_EQ(got, c.lines) << testing::PrintToString(c.text);
    }
}

// A break inside quotes belongs to the field as long as the quote closes and the record fits the
// column count; otherwise the text is split at the break as if it had no quotes.
TEST(PasteRecords, AQuotedFieldMayHoldLineBreaks) {
    struct Case {
        std::string text;
        char quote;
        std::vector<std::string> records;
    } cases[] = {
        // As a spreadsheet or the table's own copy puts a field with a line break.
        {"a\t\"x\ny\"\r\nb\tc\r\n", '"', {"a\t\"x\ny\"", "b\tc"}},
        {"\"1\r\n2\r3\"\tz\n", '"', {"\"1\r\n2\r3\"\tz"}},
        {"a\t\"x\ny\"\r\n", 0, {"a\t\"x", "y\""}},  // no quote character: every break ends a line
        {"a\t'x\ny'\n", '"', {"a\t'x", "y'"}},      // another quote than the set one
        // A quote that never closes, or one that would give more fields than the
        // table has, does not swallow the lines after it.
        {"\"open\tb\nc\td\n", '"', {"\"open\tb", "c\td"}},
        {"\"x\ny\"\tb\tc\td\n", '"', {"\"x", "y\"\tb\tc\td"}},
        {"a\n\nb", '"', {"a", "", "b"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        // The last argument is the column count of the table. With 2, the row holding "x\ny"
        // followed by b, c and d would make four fields, so its quoted break is not honoured.
        for (std::string_view r : SplitPasteRecords(c.text, '\t', c.quote, 2)) got.emplace_back(r);
        EXPECT_EQ(got, c.records) << testing::PrintToString(c.text);
    }
}

TEST(PasteFields, ExactlyTheColumnCountWithAndWithoutQuotes) {
    struct Case {
        const char* line;
        char quote;
        std::vector<std::string> fields;
    } cases[] = {
        {"a;b;c;d", 0, {"a", "b", "c"}},  // surplus dropped, not kept in the last column
        {"a", 0, {"a", "", ""}},
        {"a;;c", 0, {"a", "", "c"}},
        {"a;b;", 0, {"a", "b", ""}},
        {"", 0, {"", "", ""}},
        {"\"x;y\";plain;\"q\"\"q\"", '"', {"x;y", "plain", "q\"q"}},
        {"\"x;y\";b;c;d;e", '"', {"x;y", "b", "c"}},
        {"a", '"', {"a", "", ""}},
    };
    // Shared by all rows on purpose: the splitter has to replace what the previous line left, or
    // stale fields would show up.
    std::vector<std::string> f;
    for (const Case& c : cases) {
        // Asking for 3 fields gives 3: short lines are padded with empty ones and surplus ones are
        // dropped.
        SplitPasteFields(c.line, 3, ';', c.quote, f);
        EXPECT_EQ(f, c.fields) << c.line;
    }
}

// Gives each test a fresh table of two columns and four records. Row 2 is the awkward one, holding
// the data delimiter in one field and quote characters in the other.
class Clip : public ::testing::Test {
protected:
    void SetUp() override {
        t.SetMessages(&msgs);
        FillTable(t, {"A", "B"}, {{"a", "b"}, {"c", "d"}, {"x;y", "say \"hi\""}, {"e", "f"}});
    }
    Table t;
    ScriptedMessages msgs;
    FakeClipboard clip;
    FormatChars chars;  // ';' and no quote
};

TEST_F(Clip, CopyTextsForEachKind) {
    t.SetSelected(0, true);
    t.SetSelected(1, true);
    // Records are joined by tabs whatever the data delimiter is, and the lines end in CRLF.
    EXPECT_EQ(BuildCopyText(t, CopyKind::Records, chars), "a\tb\r\nc\td\r\n");
    t.DeselectAll();
    t.SetSelected(2, true);
    chars.quote = '"';
    // The text kind uses the data delimiter, so "x;y" needs quotes here; in the tab-separated form
    // below it does not. Quotes inside a field are doubled in both.
    EXPECT_EQ(BuildCopyText(t, CopyKind::Text, chars), "\"x;y\";\"say \"\"hi\"\"\"\r\n");
    EXPECT_EQ(BuildCopyText(t, CopyKind::Records, chars), "x;y\t\"say \"\"hi\"\"\"\r\n");
    // The column of the last click decides which column is copied.
    t.SetLastClick(t.LastClickRow(), 1);
    EXPECT_EQ(BuildCopyText(t, CopyKind::Column, chars), "say \"hi\"\r\n");  // unquoted
    t.DeselectAll();
    EXPECT_EQ(BuildCopyText(t, CopyKind::Records, chars), "");
}

TEST_F(Clip, CopyAndPasteBothFollowTheDisplayOrder) {
    // Changes the order on screen; the fields inside the records keep their indices.
    t.MoveColumn(1, 0);  // B, A
    t.SetSelected(0, true);
    EXPECT_EQ(CopySelection(t, CopyKind::Records, chars, clip), 0);
    EXPECT_EQ(clip.text, "b\ta\r\n");
    EXPECT_EQ(PasteFromClipboard(t, PasteKind::Records, chars, clip), 0);
    // Each field lands under the column it was copied from.
    EXPECT_EQ(Fields(t.RecordAt(4)), (std::vector<std::string>{"a", "b"}));
    // The first value goes to the first column on screen, B, which is field 1. So "1;2" is stored
    // as {"2", "1"}.
    EXPECT_EQ(PasteText(t, PasteKind::Text, chars, "1;2\r\n"), 1);
    EXPECT_EQ(Fields(t.RecordAt(5)), (std::vector<std::string>{"2", "1"}));
}

TEST_F(Clip, ARecordWithALineBreakPastesBackWhole) {
    chars.quote = '"';
    t.SetField(3, 1, "two\nlines");
    t.SetSelected(3, true);
    for (PasteKind kind : {PasteKind::Records, PasteKind::Text}) {
        const int before = t.RecordCount();
        const std::string copied =
            BuildCopyText(t, kind == PasteKind::Records ? CopyKind::Records : CopyKind::Text, chars);
        EXPECT_EQ(PasteText(t, kind, chars, copied), 1);
        ASSERT_EQ(t.RecordCount(), before + 1);
        EXPECT_EQ(Fields(t.RecordAt(before)), (std::vector<std::string>{"e", "two\nlines"}));
        // A paste selects the record it added, so row 3 has to be selected again for the second
        // kind.
        t.DeselectAll();
        t.SetSelected(3, true);
    }
}

TEST_F(Clip, TheLimitIs500SelectedRecords) {
    Table big;
    big.SetMessages(&msgs);
    FillTable(big, {"n"}, {});
    // One record more than the limit, so that the same table serves both sides of it.
    for (int i = 0; i < 501; ++i) {
        std::string v = std::to_string(i);
        std::string_view f[] = {v};
        big.InsertRecord(i, f);
    }
    for (int i = 0; i < 500; ++i) big.SetSelected(i, true);
    EXPECT_EQ(CopySelection(big, CopyKind::Records, chars, clip), 0);
    EXPECT_EQ(clip.text.substr(0, 6), "0\r\n1\r\n");
    EXPECT_TRUE(msgs.shown.empty());
    big.SetSelected(500, true);
    clip.opens = 0;
    // 1 is the refusal for too many records; errors of the clipboard itself are negative.
    EXPECT_EQ(CopySelection(big, CopyKind::Records, chars, clip), 1);
    EXPECT_EQ(clip.opens, 0);  // the clipboard is not touched
    EXPECT_EQ(msgs.LastText(), "Copy to the Clipboard : Too many selected records! (max. 500)");
}

// Each step has its own code: -1 for opening, -2 for emptying and -7 for closing, while the code
// of a failed put is passed on unchanged.
TEST_F(Clip, FailingStepsGiveTheirCodes) {
    t.SetSelected(0, true);
    clip.failOpen = true;
    EXPECT_EQ(CopySelection(t, CopyKind::Records, chars, clip), -1);
    EXPECT_EQ(msgs.LastText(), "Clipboard Error -1");
    clip.failOpen = false;
    clip.failEmpty = true;
    EXPECT_EQ(CopySelection(t, CopyKind::Records, chars, clip), -2);
    clip.failEmpty = false;
    clip.putCode = -6;
    EXPECT_EQ(CopySelection(t, CopyKind::Records, chars, clip), -6);
    // The put still fails with -6 here, so the -7 below shows which of the two wins.
    clip.failClose = true;  // closing failure replaces the earlier code
    EXPECT_EQ(CopySelection(t, CopyKind::Records, chars, clip), -7);
    EXPECT_EQ(msgs.LastText(), "Clipboard Error -7");

    // A paste that cannot open the clipboard changes nothing.
    clip = FakeClipboard();
    clip.failOpen = true;
    EXPECT_EQ(PasteFromClipboard(t, PasteKind::Records, chars, clip), -1);
    EXPECT_EQ(t.RecordCount(), 4);
    EXPECT_FALSE(t.Modified());
}

TEST_F(Clip, PasteRecordsOfMixedLineEndsAppendsOneRecordPerLine) {
    // Ends any sort, so that the new records stay at the end, at indices 4 to 8, where the checks
    // look for them.
    t.SetSorting({{-1, -1, -1}, t.SortKinds(), t.SortDescending()});
    t.SetSelected(1, true);
    // Five lines in all: the first has a surplus value, which is dropped, the second is short, the
    // third is empty, and the last two are parted by a lone CR.
    std::string text = "1\t2\t3\r\n4\n\n5\t6\r7\t8\r\n";
    EXPECT_EQ(PasteText(t, PasteKind::Records, chars, text), 5);
    ASSERT_EQ(t.RecordCount(), 9);
    EXPECT_EQ(Fields(t.RecordAt(4)), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Fields(t.RecordAt(5)), (std::vector<std::string>{"4", ""}));
    EXPECT_EQ(Fields(t.RecordAt(6)), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Fields(t.RecordAt(7)), (std::vector<std::string>{"5", "6"}));
    EXPECT_EQ(Fields(t.RecordAt(8)), (std::vector<std::string>{"7", "8"}));
    for (const Record& r : t.Records())
        for (std::string_view f : r.Fields()) EXPECT_EQ(f.find_first_of("\r\n"), std::string_view::npos);
    // Of the five new records the first is selected, and the earlier selection of row 1 is gone.
    EXPECT_EQ(t.SelectedIndices(), std::vector<int>{4});
    EXPECT_EQ(t.FocusedIndex(), 4);
    EXPECT_TRUE(t.Modified());
}

TEST_F(Clip, PasteFromTextUsesTheDataDelimiterAndQuotes) {
    chars.quote = '"';
    // The quoted ';' stays inside the first field; s has no column and is dropped.
    PasteText(t, PasteKind::Text, chars, "\"p;q\";r;s\r\nonly\r\n");
    EXPECT_EQ(Fields(t.RecordAt(4)), (std::vector<std::string>{"p;q", "r"}));
    EXPECT_EQ(Fields(t.RecordAt(5)), (std::vector<std::string>{"only", ""}));
}

TEST_F(Clip, PasteColumnFromTheCurrentCellDownIgnoresLinesPastTheEnd) {
    // Row and column are set by one call, so each of these two lines passes the current value of
    // the part it leaves alone.
    t.SetLastClick(2, t.LastClickColumn());  // second to last
    t.SetLastClick(t.LastClickRow(), 1);
    // Starting at row 2 of 4, two of the five lines find a row and no records are added. The tab
    // in the first line is kept, because a column paste does not split lines into fields.
    EXPECT_EQ(PasteText(t, PasteKind::Column, chars, "v1\tw\nv2\nv3\nv4\nv5\n"), 2);
    EXPECT_EQ(ColumnValues(t, 1), (std::vector<std::string>{"b", "d", "v1\tw", "v2"}));
    EXPECT_EQ(t.RecordCount(), 4);
    EXPECT_TRUE(t.Modified());

    t.SetLastClick(-2, t.LastClickColumn());  // a header click gives no row to start from
    EXPECT_EQ(PasteText(t, PasteKind::Column, chars, "zz\nzz\n"), 0);
    EXPECT_EQ(ColumnValues(t, 1), (std::vector<std::string>{"b", "d", "v1\tw", "v2"}));
}

TEST_F(Clip, PasteUnderAnActiveSortReSortsAndFocusesTheFirstPasted) {
    // The sort settings are replaced as a whole, so the first call sets the key columns and the
    // second the kinds, each handing back the parts it does not change.
    t.SetSorting({{0, -1, -1}, t.SortKinds(), t.SortDescending()});
    t.SetSorting({t.SortColumns(), {1, 1, 1}, t.SortDescending()});
    PasteText(t, PasteKind::Records, chars, "b0\tnew\r\n");
    // The new record sorts between a and c, so selection and focus have to follow it to index 1
    // instead of staying at the end.
    EXPECT_EQ(ColumnValues(t, 0), (std::vector<std::string>{"a", "b0", "c", "e", "x;y"}));
    EXPECT_EQ(t.SelectedIndices(), std::vector<int>{1});
    EXPECT_EQ(t.FocusedIndex(), 1);
}

TEST_F(Clip, EmptyClipboardTextStillFinishes) {
    t.SelectAndShow(1, 0);
    // Row 3 joins the selection while the focus is on row 1. Even an empty paste reduces the
    // selection to the focused row, as checked below.
    t.SetSelected(3, true);
    EXPECT_EQ(PasteText(t, PasteKind::Records, chars, ""), 0);
    EXPECT_EQ(t.RecordCount(), 4);
    EXPECT_EQ(t.SelectedIndices(), std::vector<int>{1});
    EXPECT_FALSE(t.Modified());  // nothing was pasted
}

}  // namespace
