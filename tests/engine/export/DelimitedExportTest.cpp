#include <gtest/gtest.h>

#include "ExportTestSupport.h"
#include "TestSupport.h"
#include "engine/export/CCSVTable.h"
#include "engine/export/CTXTTable.h"
#include "engine/export/ComputeTextWidths.h"
#include "engine/export/ExportDrivers.h"
#include "engine/export/ExportText.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

TEST(CsvExport, QuotingOfEachFieldAndCrLfLines) {
    struct Case {
        std::vector<std::string> fields;
        char delimiter;
        char quote;
        std::string line;
    };
    const Case cases[] = {
        {{"a;b", "\"", "abc", "", " x "}, ';', '"', "\"a;b\";\"\"\"\";abc;; x \r\n"},
        {{"a;b", "c"}, ';', 0, "a;b;c\r\n"},
        {{"a\tb", "c'd", "e;f"}, '\t', '\'', "'a\tb'\t'c''d'\te;f\r\n"},
        {{}, ';', '"', "\r\n"},
        // Text files: a line feed inside a text is written as CR LF as well, and
        // with a quote character inside quotes, so the record reads back as one.
        {{"a\nb", "c;\nd"}, ';', '"', "\"a\r\nb\";\"c;\r\nd\"\r\n"},
        {{"a\nb"}, ';', 0, "a\r\nb\r\n"},
    };
    TempDir dir;
    ScriptedMessages msgs;
    for (const Case& c : cases) {
        CCSVTable w(msgs);
        ASSERT_EQ(w.Open((dir / "t.csv").string(), c.delimiter, c.quote), 0);
        std::vector<std::string_view> f(c.fields.begin(), c.fields.end());
        EXPECT_EQ(w.WriteRecord(f), 0);
        EXPECT_EQ(w.Close(), 0);
        EXPECT_EQ(ReadBytes(dir / "t.csv"), c.line);
    }
    EXPECT_TRUE(msgs.shown.empty());
}

TEST(CsvExport, WriterThatIsNotOpenTouchesNothing) {
    TempDir dir;
    ScriptedMessages msgs;
    CCSVTable w(msgs);
    std::vector<std::string_view> f{"x"};
    EXPECT_EQ(w.WriteRecord(f), -1);
    EXPECT_EQ(w.Close(), -1);
    std::string missing = (dir / "no" / "such.csv").string();
    EXPECT_EQ(w.Open(missing, ';', 0), -1);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].caption, "Error");
    EXPECT_EQ(msgs.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(msgs.shown[0].text, missing + "\n\nNo such file or directory");
    EXPECT_EQ(w.WriteRecord(f), -1);
    EXPECT_EQ(w.Close(), -1);
}

TEST(CsvExport, LargeOutputCrossesBufferBoundariesIntact) {
    // Records long enough that line ends fall on every side of a flush.
    Table t;
    std::vector<std::vector<std::string>> rows;
    std::string expected = "k;v\r\n";
    for (int i = 0; i < 40000; ++i) {
        std::string v(static_cast<size_t>(i % 97), static_cast<char>('a' + i % 26));
        rows.push_back({std::to_string(i), v});
        expected += std::to_string(i) + ";" + v + "\r\n";
    }
    FillTable(t, {"k", "v"}, rows);
    TempDir dir;
    ExportJob job(t);
    ASSERT_TRUE(ExportCSV(job, (dir / "big.csv").string(), ';', '"'));
    EXPECT_EQ(ReadBytes(dir / "big.csv"), expected);
}

TEST(TxtExport, ColumnsPaddedToTheLongestTextWithOneSpaceBetween) {
    Table t;
    FillTable(t, {"Name", "Town"}, {{"Al", "Lisbon"}});
    TempDir dir;
    ExportJob job(t);
    ASSERT_TRUE(ExportTXT(job, (dir / "t.txt").string()));
    EXPECT_EQ(ReadBytes(dir / "t.txt"), "Name Town  \r\nAl   Lisbon\r\n");

    // No exported column: an empty line for the header and for each record.
    t.SetExportColumnFlag(0, false);
    t.SetExportColumnFlag(1, false);
    ASSERT_TRUE(ExportTXT(job, (dir / "none.txt").string()));
    EXPECT_EQ(ReadBytes(dir / "none.txt"), "\r\n\r\n");
}

TEST(TxtExport, WidthsComeFromTheExportedRecordsAndColumnsOnly) {
    Table t;
    FillTable(t, {"a", "bb", "c"}, {{"1", "22", "333333"}, {"4444", "5", "6"}, {"7", "8888888", "9"}});
    t.MoveColumn(2, 0);  // display order c, a, bb
    t.SetSelected(0, true);
    t.SetSelected(1, true);
    std::vector<int> counter;
    std::vector<uint32_t> widths;
    ComputeTextWidths(t, true, widths, [&](int k) { counter.push_back(k); });
    EXPECT_EQ(widths, (std::vector<uint32_t>{4, 2, 6}));  // by column index; record 2 not selected
    EXPECT_EQ(counter, std::vector<int>{0});

    t.SetExportColumnFlag(0, false);  // c (display position 0) keeps its name's width
    ComputeTextWidths(t, false, widths);
    EXPECT_EQ(widths, (std::vector<uint32_t>{4, 7, 1}));

    TempDir dir;
    ExportJob job(t);
    job.exportSelectedOnly = true;
    ASSERT_TRUE(ExportTXT(job, (dir / "t.txt").string()));
    EXPECT_EQ(ReadBytes(dir / "t.txt"), "a    bb\r\n1    22\r\n4444 5 \r\n");
}

// A long table is measured on several threads: the same widths as one pass over
// every record, wherever the widest texts sit, and the same word on plain ASCII.
TEST(TxtExport, WidthsOfALongTableMatchAPlainPass) {
    std::vector<std::vector<std::string>> rows;
    const size_t n = 300000;
    for (size_t i = 0; i < n; ++i) rows.push_back({std::to_string(i % 1000), "x", std::string(i % 7, 'y')});
    rows[n - 1][0] = "the last record is the widest";
    rows[n / 2][1] = "M\xC3\xBCller in the middle";
    Table t;
    FillTable(t, {"a", "b", "c"}, rows);
    FieldConverter utf8(TextEncodingKind::Utf8, TextEncodingKind::Utf8, false);
    std::vector<uint32_t> widths;
    bool ascii = true;
    ComputeTextWidths(t, false, widths, {}, &utf8, &ascii);
    std::vector<uint32_t> plain{1, 1, 1};
    for (const auto& r : rows)
        for (size_t c = 0; c < 3; ++c)
            plain[c] = std::max<uint32_t>(plain[c], static_cast<uint32_t>(CharactersInUtf8(r[c])));
    EXPECT_EQ(widths, plain);
    EXPECT_FALSE(ascii);
}

// Widths and padding count characters: code points in a UTF-8 file (a byte that is
// no character counts one, as a reader shows it), bytes in a single-byte one, whose
// layout stays byte for byte that of a table without accents.
TEST(TxtExport, PaddingCountsTheCharactersOfTheFilesEncoding) {
    struct Case {
        const char* what;
        const char* table;  // the table's encoding
        const char* file;   // the file's
        std::vector<std::vector<std::string>> rows;
        std::string expected;
    };
    const Case cases[] = {
        {"UTF-8 into UTF-8",
         "UTF-8",
         "UTF-8",
         {{"M\xC3\xBCller", "Z\xC3\xBCrich"}, {"Al", "\xE4\xB8\xAD \xC5\x8Csaka"}},
         "Name   Town   \r\nM\xC3\xBCller Z\xC3\xBCrich \r\nAl     \xE4\xB8\xAD \xC5\x8Csaka\r\n"},
        {"UTF-8 into Windows-1252",
         "UTF-8",
         "Windows-1252",
         {{"M\xC3\xBCller", "Z\xC3\xBCrich"}, {"Al", "\xE4\xB8\xAD \xC5\x8Csaka"}},
         "Name   Town   \r\nM\xFCller Z\xFCrich \r\nAl     ? ?saka\r\n"},
        {"Windows-1252 as it is",
         "Windows-1252",
         "",
         {{"M\xFCller", "Z\xFCrich"}, {"Al", "\x80 5"}},
         "Name   Town  \r\nM\xFCller Z\xFCrich\r\nAl     \x80 5   \r\n"},
        {"Windows-1252 into UTF-8",
         "Windows-1252",
         "UTF-8",
         {{"M\xFCller", "Z\xFCrich"}, {"Al", "\x80 5"}},
         "Name   Town  \r\nM\xC3\xBCller Z\xC3\xBCrich\r\nAl     \xE2\x82\xAC 5   \r\n"},
        {"a byte that is no UTF-8",
         "UTF-8",
         "",
         {{"a\xFF", "x"}, {"bcd", "y"}},
         "Name Town\r\na\xFF   x   \r\nbcd  y   \r\n"},
        // Beside plain lines, which are laid out at once over spaces.
        {"a line feed inside a text, written as CR LF",
         "UTF-8",
         "",
         {{"l1\nl2", "x"}, {"a", "y"}},
         "Name  Town\r\nl1\r\nl2 x   \r\na     y   \r\n"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table t;
        FillTable(t, {"Name", "Town"}, c.rows);
        ExportJob job(t);
        job.textEncoding = c.table;
        job.fileEncoding = c.file;
        ASSERT_TRUE(ExportTXT(job, (dir / "t.txt").string()));
        EXPECT_EQ(ReadBytes(dir / "t.txt"), c.expected);
    }
}

TEST(TxtExport, CounterEvery1024RecordsAndProgressToTheEnd) {
    Table t;
    std::vector<std::vector<std::string>> rows(2100, std::vector<std::string>{"x"});
    FillTable(t, {"c"}, rows);
    RecordingProgress progress;
    t.SetProgressSink(&progress);
    std::vector<int> counter;
    ExportJob job(t);
    job.showCounter = [&](int k) { counter.push_back(k); };
    TempDir dir;
    ASSERT_TRUE(ExportTXT(job, (dir / "t.txt").string()));
    EXPECT_EQ(counter, (std::vector<int>{0, 1024, 2048}));
    EXPECT_EQ(progress.totals, std::vector<int64_t>{2100});
    ASSERT_FALSE(progress.positions.empty());
    EXPECT_EQ(progress.positions.back(), 2100);
    EXPECT_EQ(progress.closed, 1);
}

}  // namespace
