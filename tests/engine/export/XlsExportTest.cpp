/*
 * Exports small tables as .xls sheets and checks them in two ways: byte for byte against records
 * assembled here, and by opening the file with Python's xlrd, which knows nothing of the expected
 * bytes built in this program. The first two tests call ExportXLS directly. The last goes through
 * RunExport, because it is about the question asked before an oversized export and the message
 * shown after it. Python with xlrd must be installed for the last two.
 */
#include <gtest/gtest.h>

#include "ExportTestSupport.h"
#include "TestSupport.h"
#include "engine/export/CXLSfile.h"
#include "engine/export/ExportDrivers.h"
#include "engine/export/RunExport.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// BOF, then the code page 1252, the font Arial 10 pt and the one cell format.
const std::string kBof(
    "\x09\x00\x04\x00\x02\x00\x10\x00"
    "\x42\x00\x02\x00\xE4\x04"
    "\x31\x00\x0A\x00\xC8\x00\x00\x00\x05"
    "Arial"
    "\x43\x00\x04\x00\x00\x00\x00\x00",
    8 + 6 + 14 + 8);
// The length is passed along because a string built from a plain literal would stop at its first
// zero byte.
const std::string kEof("\x0A\x00\x00\x00", 4);

// Builds the record expected for one text cell, numbers low byte first. The length field counts
// what follows it: row 2, column 2, three zero bytes and the text length 1 make 8, plus the text
// itself, so "A" gives 9.
std::string Label(int row, int col, std::string_view text) {
    std::string l("\x04\x00", 2);
    l += static_cast<char>((text.size() + 8) & 0xFF);
    l += static_cast<char>((text.size() + 8) >> 8);
    l += static_cast<char>(row & 0xFF);
    l += static_cast<char>(row >> 8);
    l += static_cast<char>(col & 0xFF);
    l += static_cast<char>(col >> 8);
    l += std::string(3, '\0');
    // A single byte, so the text may hold 255 bytes at most; callers cut longer texts first.
    l += static_cast<char>(text.size());
    l += text;
    return l;
}

// The header "A" and the empty cell of the first case are spelled out by hand, so the expected
// bytes do not rest on Label alone.
TEST(XlsExport, CellsLaidOutByteForByte) {
    struct Case {
        std::string what;
        std::vector<std::string> names;
        std::vector<std::vector<std::string>> rows;
        bool exportColumns;
        std::string expected;
    };
    const std::string longText(300, 'L');
    const Case cases[] = {
        {"header row then the records, empty cells too",
         {"A", "B"},
         {{"x", ""}},
         true,
         kBof + std::string("\x04\x00\x09\x00\x00\x00\x00\x00\x00\x00\x00\x01\x41", 13) + Label(0, 1, "B") +
             Label(1, 0, "x") + std::string("\x04\x00\x08\x00\x01\x00\x01\x00\x00\x00\x00\x00", 12) + kEof},
        {"text cut to 255 bytes",
         {"A"},
         {{longText}},
         true,
         kBof + Label(0, 0, "A") + Label(1, 0, longText.substr(0, 255)) + kEof},
        {"no records", {"A"}, {}, true, kBof + Label(0, 0, "A") + kEof},
        {"no exported column", {"A"}, {{"x"}}, false, kBof + kEof},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table t;
        FillTable(t, c.names, c.rows);
        // Only column 0 is switched. In the last case it is the sole column, and the export still
        // succeeds with a sheet that has no cells.
        t.SetExportColumnFlag(0, c.exportColumns);
        ExportJob job(t);
        ASSERT_TRUE(ExportXLS(job, (dir / "t.xls").string()));
        EXPECT_EQ(ReadBytes(dir / "t.xls"), c.expected);
    }
    EXPECT_EQ(Label(1, 0, longText.substr(0, 255)).substr(2, 2), std::string("\x07\x01", 2));  // length 263
}

// Cell type 1 is text in xlrd, so "12" and "3.5" must come back as strings and not as numbers. The
// moved column checks that the sheet follows the display order.
TEST(XlsExport, TheReaderGetsTheSameTextsBack) {
    Table t;
    std::string accented = "S\xE3o Paulo \x80";  // cp1252: São Paulo €
    FillTable(t, {"City", "Note", "N"}, {{accented, "", "12"}, {"Rome", "a \"b\" <c>", "3.5"}});
    t.MoveColumn(2, 0);  // N, City, Note
    TempDir dir;
    ExportJob job(t);
    job.textEncoding = "Windows-1252";
    std::string path = (dir / "t.xls").string();
    ASSERT_TRUE(ExportXLS(job, path));
    CommandResult r = RunPython(
        "import sys, xlrd\n"
        "b = xlrd.open_workbook(sys.argv[1])\n"
        "s = b.sheet_by_index(0)\n"
        "print(s.nrows, s.ncols)\n"
        "for i in range(s.nrows): print(ascii([(c.ctype, c.value) for c in s.row(i)]))\n",
        path);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output,
              "3 3\n"
              "[(1, 'N'), (1, 'City'), (1, 'Note')]\n"
              "[(1, '12'), (1, 'S\\xe3o Paulo \\u20ac'), (1, '')]\n"
              "[(1, '3.5'), (1, 'Rome'), (1, 'a \"b\" <c>')]\n");
}

TEST(XlsExport, MoreRecordsThanRowsAskFirstAndSaySoAtTheEnd) {
    Table t;
    std::vector<std::vector<std::string>> rows;
    // With the limit at 16383 this gives 16390 records, 7 too many.
    const int total = CXLSfile::kMaxRecords + 7;
    for (int i = 0; i < total; ++i) rows.push_back({std::to_string(i)});
    FillTable(t, {"n"}, rows);
    ScriptedMessages msgs;
    t.SetMessages(&msgs);
    TempDir dir;
    FormatChars chars;
    ExportJob job(t);
    ExportSettings s = ExportSettingsFor(t);
    SetExportPath(s, (dir / "big.XLS").string());

    // The answer is queued before the call, since RunExport asks while it runs. Declining must
    // leave no file behind.
    msgs.Queue(MsgAnswer::No);
    EXPECT_EQ(RunExport(job, s, chars), kExportDeclined);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_NE(msgs.shown[0].text.find("16390"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(s.exportPath));

    msgs.shown.clear();
    msgs.Queue(MsgAnswer::Yes);
    EXPECT_EQ(RunExport(job, s, chars), kExported);
    ASSERT_EQ(msgs.shown.size(), 2u);
    EXPECT_EQ(msgs.shown[1].text,
              s.exportPath + "  Exported!\n\n" +
                  "Only the first 16383 of 16390 records were exported (the most an Excel 2.x "
                  "sheet holds).");
    CommandResult r = RunPython(
        "import sys, xlrd\n"
        "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
        "print(s.nrows, s.cell_value(1, 0), s.cell_value(s.nrows - 1, 0))\n",
        s.exportPath);
    ASSERT_EQ(r.status, 0) << r.output;
    // The header takes one row, so 16383 records fill 16384 rows, and the last one kept is number
    // 16382 counted from 0.
    EXPECT_EQ(r.output, "16384 0 16382\n");
}

}  // namespace
