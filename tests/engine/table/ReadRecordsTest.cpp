// Record reading: the field rules through real files, read whole on one thread and
// in tiny chunks on several, against the line splitter as the reference.
#include <gtest/gtest.h>

#include <random>

#include "TestSupport.h"
#include "engine/table/LineSplit.h"
#include "engine/table/LoadFile.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

std::vector<std::vector<std::string>> TableFields(const Table& t) {
    std::vector<std::vector<std::string>> out;
    for (const Record& r : t.Records()) {
        std::vector<std::string> row;
        for (size_t i = 0; i < r.size(); ++i) row.emplace_back(r.Field(i));
        out.push_back(row);
    }
    return out;
}

// Reads whole on one thread, then line by line in chunks of 1 and 7 bytes on 4 threads;
// each from a copy of the file and from a mapping of it. A mapped file is read in
// small pieces: pieces of 1 to 5 bytes put their edges inside fields, quotes and
// CR LF pairs.
const ReadOptions kReadModes[] = {{1, 0, SIZE_MAX},
                                  {4, 1, SIZE_MAX},
                                  {3, 7, SIZE_MAX},
                                  {0, 0, 0},
                                  {1, 0, 1},
                                  {4, 1, 1},
                                  {3, 7, 1},
                                  {.threads = 1, .chunkBytes = 0, .mapFrom = 1, .windowBytes = 1},
                                  {.threads = 4, .chunkBytes = 1, .mapFrom = 1, .windowBytes = 2},
                                  {.threads = 3, .chunkBytes = 7, .mapFrom = 1, .windowBytes = 5}};

std::string ModeName(const ReadOptions& o) {
    return "threads " + std::to_string(o.threads) + ", chunk " + std::to_string(o.chunkBytes) +
           (o.mapFrom == 1          ? ", mapped"
            : o.mapFrom == SIZE_MAX ? ", read"
                                    : "") +
           (o.windowBytes ? ", pieces of " + std::to_string(o.windowBytes) : "");
}

struct LineCase {
    std::string line;
    std::vector<std::string> fields;
};

void ExpectRecords(char quote, const std::string& header, const std::vector<LineCase>& cases) {
    TempDir dir;
    std::string bytes = header + "\r\n";
    for (const auto& c : cases) bytes += c.line + "\r\n";
    WriteBytes(dir / "t.csv", bytes);
    FormatChars chars;
    chars.quote = quote;
    for (const ReadOptions& mode : kReadModes) {
        SCOPED_TRACE(ModeName(mode));
        Table t;
        ScriptedMessages m;
        t.SetMessages(&m);
        ASSERT_GT(LoadFile(t, (dir / "t.csv").string(), chars, mode), 0);
        ASSERT_EQ(t.RecordCount(), static_cast<int>(cases.size()));
        auto got = TableFields(t);
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].line);
            EXPECT_EQ(got[i], cases[i].fields);
        }
        EXPECT_TRUE(m.shown.empty());
    }
}

TEST(ReadRecords, QuotedFieldRules) {
    ExpectRecords('\'', "A;B;C",
                  {
                      {"a;'b;c';'d''e';", {"a", "b;c", "d'e"}},
                      {"'abc' ;x", {"'abc' ;x", "", ""}},
                      {"'abc", {"'abc", "", ""}},
                      {"a'b;c", {"a'b", "c", ""}},
                      {"'';x", {"", "x", ""}},
                      {"x;y  ", {"x", "y  ", ""}},
                      {"1;'2';'3;x';4", {"1", "2", "3;x;4"}},
                      {"1;2;3;4;", {"1", "2", "3;4"}},
                      {"1;2;3;;", {"1", "2", "3;"}},
                      {"1", {"1", "", ""}},
                      {"", {"", "", ""}},
                      {"'q''';r", {"q'", "r", ""}},
                  });
}

TEST(ReadRecords, PlainFieldRules) {
    ExpectRecords(0, "A;B",
                  {
                      {"x;y  ", {"x", "y"}},
                      {"1;2;3;4", {"1", "2;3;4"}},
                      {"1;2;;;", {"1", "2"}},
                      {"1;2 ;\t; ", {"1", "2 ;\t"}},  // blanks first, then delimiters, once each
                      {"'a;b'", {"'a", "b'"}},
                      {"1", {"1", ""}},
                      {"", {"", ""}},
                      {";", {"", ""}},
                  });
    ExpectRecords(0, "A;B;C",
                  {{"1", {"1", "", ""}}, {"a;b", {"a", "b", ""}}, {"p;q;r;s", {"p", "q", "r;s"}}});
}

// Random lines over a small alphabet, every line end and the last line without
// one: each record must equal what the line splitter makes of its bytes.
TEST(ReadRecords, MatchesTheLineSplitterOnRandomLines) {
    std::mt19937 rng(7);
    const std::string alphabet = "ab;;'' \t\r\x80\xff";
    TempDir dir;
    for (char quote : {'\0', '\''}) {
        for (size_t n = 1; n <= 4; ++n) {
            SCOPED_TRACE("quote " + std::to_string(int(quote)) + ", columns " + std::to_string(n));
            std::string header;
            for (size_t c = 0; c < n; ++c) header += (c ? ";H" : "H") + std::to_string(c);
            std::string bytes = header + "\n";
            std::vector<std::string> lines;
            for (int i = 0; i < 300; ++i) {
                std::string line;
                size_t len = rng() % 14;
                for (size_t k = 0; k < len; ++k) line.push_back(alphabet[rng() % alphabet.size()]);
                // A CR at the end is the line end's when LF follows: keep it out of the text.
                while (!line.empty() && line.back() == '\r') line.pop_back();
                lines.push_back(line);
                bytes += line + ((i % 3 == 0) ? "\n" : "\r\n");
            }
            bytes += "last;line'";  // no line end
            WriteBytes(dir / "r.csv", bytes);
            // A lone CR ends a line too, and with the quote a quoted field may run on
            // over lines: the records as the plain record-by-record rule finds them.
            lines.clear();
            size_t end = 0, next = 0, spanned = 0;
            FindLineEnd(bytes, 0, true, end, next);
            for (size_t pos = next; pos < bytes.size(); pos = next) {
                FindRecordEnd(bytes, pos, ';', quote, n, true, end, next, spanned);
                lines.push_back(bytes.substr(pos, end - pos));
            }
            FormatChars chars;
            chars.quote = quote;
            for (const ReadOptions& mode : kReadModes) {
                SCOPED_TRACE(ModeName(mode));
                Table t;
                ASSERT_GT(LoadFile(t, (dir / "r.csv").string(), chars, mode), 0);
                ASSERT_EQ(t.RecordCount(), static_cast<int>(lines.size()));
                auto got = TableFields(t);
                for (size_t i = 0; i < lines.size(); ++i) {
                    std::vector<std::string> want;
                    SplitToColumns(lines[i], want, n, ';', quote);
                    ASSERT_EQ(got[i], want) << "line " << i << ": [" << lines[i] << "]";
                }
            }
        }
    }
}

// A mapped file is read piece by piece; a piece may end inside a quoted field, a
// doubled quote or a CR LF pair, and a record longer than a piece is read again.
// Every piece size reads as the file read whole, messages included.
TEST(ReadRecords, MappedFileReadInPiecesReadsAsTheWholeFile) {
    const struct {
        const char* name;
        char quote;
        std::string bytes;
    } files[] = {
        {"CR LF, line breaks in quotes", '"',
         "A;B\r\n\"x\r\ny\";\"p\"\"q\"\r\n1;2\r\n\"a\nb\";c\r\n\"\r\n\";\"\"\"\"\r\nend;\"\""},
        {"lone CRs", '"', "A;B\r1;2\r\"x\ry\";z\r\r;\rlast;\"q"},
        {"unclosed quote", '"', "A;B\n\"open;x\nnext;y\n\"a\"b;c\n"},
        {"long fields", '"', "A;B\n" + std::string(300, 'l') + ";\"" + std::string(260, 'q') + "\r\nz\";k\n"},
        {"no quote", '\0', "A;B;C\r\n\r\n;\r\n;;;\r\n\"a;b\"\r\nx;y;z;w"},
    };
    TempDir dir;
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        WriteBytes(dir / "p.csv", f.bytes);
        FormatChars chars;
        chars.quote = f.quote;
        ReadOptions whole;
        whole.mapFrom = SIZE_MAX;
        Table want;
        ScriptedMessages wantShown;
        want.SetMessages(&wantShown);
        ASSERT_GT(LoadFile(want, (dir / "p.csv").string(), chars, whole), 0);
        for (size_t piece = 1; piece <= f.bytes.size() + 1; ++piece) {
            for (auto [threads, chunk] : {std::pair<unsigned, size_t>{1, 0}, {3, 5}}) {
                SCOPED_TRACE("pieces of " + std::to_string(piece) + ", threads " + std::to_string(threads));
                ReadOptions mode;
                mode.mapFrom = 1;
                mode.windowBytes = piece;
                mode.threads = threads;
                mode.chunkBytes = chunk;
                Table t;
                ScriptedMessages shown;
                t.SetMessages(&shown);
                ASSERT_GT(LoadFile(t, (dir / "p.csv").string(), chars, mode), 0);
                EXPECT_EQ(TableFields(t), TableFields(want));
                ASSERT_EQ(shown.shown.size(), wantShown.shown.size());
                for (size_t i = 0; i < shown.shown.size(); ++i)
                    EXPECT_EQ(shown.shown[i].text, wantShown.shown[i].text);
            }
        }
    }
}

TEST(ReadRecords, LongLinesAndLongQuotedLinesKeepEveryByte) {
    TempDir dir;
    std::string big(70000, 'x');
    big[5] = '\0';
    // A CR ends a plain line; inside quotes it is part of the field.
    std::string quoted = big;
    quoted[100] = '\r';
    std::string bytes = "A;B\n" + big + ";tail\n'" + quoted + ";q''';end\n";
    WriteBytes(dir / "l.csv", bytes);
    FormatChars chars;
    chars.quote = '\'';
    for (const ReadOptions& mode : kReadModes) {
        SCOPED_TRACE(ModeName(mode));
        Table t;
        ScriptedMessages m;
        t.SetMessages(&m);
        ASSERT_EQ(LoadFile(t, (dir / "l.csv").string(), chars, mode), 2);
        ASSERT_EQ(t.RecordCount(), 2);
        EXPECT_EQ(t.RecordAt(0).Field(0), big);
        EXPECT_EQ(t.RecordAt(0).Field(1), "tail");
        EXPECT_EQ(t.RecordAt(1).Field(0), quoted + ";q'");
        EXPECT_EQ(t.RecordAt(1).Field(1), "end");
        // Only the first row with a long field is reported.
        ASSERT_EQ(m.shown.size(), 1u);
        EXPECT_EQ(m.shown[0].text.substr(0, 45), "Row 1 - Data too long. Truncated!\n\n" + big.substr(0, 10));
    }
}

TEST(ReadRecords, LongFieldWarningNamesEveryLongFieldOfTheFirstRowOnly) {
    TempDir dir;
    std::string l1(256, 'a'), l2(300, 'b'), l3(256, 'c');
    std::string ok(255, 'd');
    std::string bytes = "A;B;C\n" + ok + ";x;y\n" + l1 + ";" + ok + ";" + l2 + "\n" + l3 + ";;\n";
    WriteBytes(dir / "w.csv", bytes);
    for (const ReadOptions& mode : kReadModes) {
        SCOPED_TRACE(ModeName(mode));
        Table t;
        ScriptedMessages m;
        t.SetMessages(&m);
        ASSERT_EQ(LoadFile(t, (dir / "w.csv").string(), FormatChars{}, mode), 3);
        ASSERT_EQ(m.shown.size(), 2u);
        EXPECT_EQ(m.shown[0].text, "Row 2 - Data too long. Truncated!\n\n" + l1);
        EXPECT_EQ(m.shown[1].text, "Row 2 - Data too long. Truncated!\n\n" + l2);
        EXPECT_EQ(m.shown[0].buttons, MsgButtons::Ok);
        EXPECT_EQ(t.RecordAt(1).Field(2), l2);  // the field stays whole
        EXPECT_EQ(t.RecordAt(2).Field(0), l3);
    }
}

TEST(ReadRecords, ImportAppendsAndCountsRowsOnFromTheTable) {
    TempDir dir;
    WriteBytes(dir / "a.csv", "Name:120:1:3;Town\nann;rome\nbob;oslo\n");
    WriteBytes(dir / "b.csv", "X;Y;Z\ncid;" + std::string(256, 'z') + ";extra\n");
    Table t;
    ScriptedMessages m;
    t.SetMessages(&m);
    ASSERT_EQ(LoadFile(t, (dir / "a.csv").string(), FormatChars{}), 2);
    EXPECT_EQ(t.SortColumns()[0], 0);
    CsvSource source;
    ASSERT_EQ(source.Open((dir / "b.csv").string(), m), 0);
    EXPECT_EQ(ReadHeader(t, source, FormatChars{}, false), 3);
    // Import takes only the count from the header and resets the sort state.
    EXPECT_EQ(t.ColumnCount(), 2);
    EXPECT_EQ(t.SortColumns()[0], -1);
    EXPECT_EQ(t.SaveFormat(), 0);
    EXPECT_EQ(ReadRecords(t, source, FormatChars{}), 1);
    ASSERT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(t.RecordAt(2).Field(0), "cid");
    EXPECT_EQ(t.RecordAt(2).Field(1), std::string(256, 'z') + ";extra");
    ASSERT_EQ(m.shown.size(), 1u);
    EXPECT_EQ(m.shown[0].text.substr(0, 34), "Row 3 - Data too long. Truncated!\n");
    EXPECT_EQ(t.RecordAt(0).Field(1), "rome");  // the first file's records are still there
}

TEST(ReadRecords, ProgressRunsOverTheFileLengthInTenths) {
    TempDir dir;
    std::string bytes = "A;B\n";
    for (int i = 0; i < 5000; ++i) bytes += "row" + std::to_string(i) + ";value\n";
    WriteBytes(dir / "p.csv", bytes);
    for (const ReadOptions& mode : {ReadOptions{1, 1000}, ReadOptions{4, 1000}}) {
        Table t;
        RecordingProgress p;
        t.SetProgressSink(&p);
        ASSERT_EQ(LoadFile(t, (dir / "p.csv").string(), FormatChars{}, mode), 2);
        ASSERT_EQ(p.totals, std::vector<int64_t>{static_cast<int64_t>(bytes.size())});
        EXPECT_EQ(p.closed, 1);
        ASSERT_FALSE(p.positions.empty());
        EXPECT_EQ(p.positions.back(), static_cast<int64_t>(bytes.size()));
        for (size_t i = 1; i < p.positions.size(); ++i) {
            EXPECT_GE(p.positions[i], p.positions[i - 1]);
            if (i + 1 < p.positions.size()) {
                EXPECT_EQ(p.positions[i] % (static_cast<int64_t>(bytes.size()) / 10), 0);
            }
        }
        if (mode.threads == 1) {
            EXPECT_GE(p.positions.size(), 10u);
        }
    }
}

}  // namespace
