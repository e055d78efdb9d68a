/*
 * Checks the dBASE files the export writes, at three levels. Small tables are compared byte for
 * byte with files assembled by the Header and Descriptor helpers, the CDBFTable writer is driven
 * directly for odd field lists, and a larger export is read back by the Python package dbfread.
 * The layout checked is a 32-byte header, 32 bytes per exported column, a 0x0D byte, records of
 * fixed length and a closing 0x1A.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "ExportTestSupport.h"
#include "TestSupport.h"
#include "engine/export/CDBFTable.h"
#include "engine/export/ExportDrivers.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// Noon keeps the date clear of both midnights, and tm_isdst = -1 lets mktime work out whether
// summer time applies. Month is given from 1 and stored from 0.
std::time_t LocalNoon(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// Builds the 32 bytes that describe a column. The name starts at byte 0 with zeros behind it, so
// it must be cut to ten bytes by the caller to leave a zero before the type at byte 11.
std::string Descriptor(std::string_view name, unsigned char length) {
    std::string d(32, '\0');
    d.replace(0, name.size(), name);
    d[11] = 'C';
    d[16] = static_cast<char>(length);
    d[20] = 1;
    return d;
}

// The year is passed without its century, 13 for 2013. headerLen covers the header, the column
// descriptors and the 0x0D byte; recordLen includes the one byte that precedes the fields.
std::string Header(unsigned char y, unsigned char m, unsigned char d, uint32_t count, uint16_t headerLen,
                   uint16_t recordLen) {
    std::string h(32, '\0');
    h[0] = 0x03;
    h[1] = static_cast<char>(y);
    h[2] = static_cast<char>(m);
    h[3] = static_cast<char>(d);
    // Numbers are stored low byte first: a count of 2 becomes 02 00 00 00.
    for (int i = 0; i < 4; ++i) h[4 + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
    h[8] = static_cast<char>(headerLen & 0xFF);
    h[9] = static_cast<char>(headerLen >> 8);
    h[10] = static_cast<char>(recordLen & 0xFF);
    h[11] = static_cast<char>(recordLen >> 8);
    h[29] = 0x03;  // language driver: Windows-1252
    return h;
}

TEST(DbfExport, FileLaidOutByteForByte) {
    struct Case {
        std::string what;
        std::vector<std::string> names;
        std::vector<std::vector<std::string>> rows;
        std::vector<bool> exported;
        std::string expected;  // everything after the 32-byte header's date
    };
    // One column gives a header of 32 + 32 + 1 = 65 bytes, two give 97. A width is the longest
    // text or the full column name: "Lisbon" makes 6, so a record takes 7, and the twelve-letter
    // name makes 12 although ten bytes of it are stored.
    const Case cases[] = {
        {"one column",
         {"Town"},
         {{"Rome"}, {"Lisbon"}},
         {true},
         Header(13, 3, 5, 2, 65, 7) + Descriptor("Town", 6) + "\x0D" + " Rome  " + " Lisbon" + "\x1A"},
        {"long name cut to ten bytes, empty field padded",
         {"ABCDEFGHIJKL", " "},
         {{"x", ""}},
         {true, true},
         Header(13, 3, 5, 1, 97, 14) + Descriptor("ABCDEFGHIJ", 12) + Descriptor(" ", 1) + "\x0D" + " x" +
             std::string(11, ' ') + " " + "\x1A"},
        {"no exported column",
         {"a"},
         {{"1"}, {"2"}},
         {false},
         Header(13, 3, 5, 2, 33, 1) + "\x0D" + "  " + "\x1A"},
        {"no record", {"ab"}, {}, {true}, Header(13, 3, 5, 0, 65, 3) + Descriptor("ab", 2) + "\x0D\x1A"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table t;
        FillTable(t, c.names, c.rows);
        for (size_t p = 0; p < c.exported.size(); ++p) t.SetExportColumnFlag(p, c.exported[p]);
        ExportJob job(t);
        // The date is passed in, so header bytes 1 to 3 are the same on whatever day the test
        // runs.
        ASSERT_TRUE(ExportDBF(job, (dir / "t.dbf").string(), LocalNoon(2013, 3, 5)));
        EXPECT_EQ(ReadBytes(dir / "t.dbf"), c.expected);
    }
}

TEST(DbfExport, ZeroBytesOfATextBecomeSpacesAndShortFieldListsArePadded) {
    TempDir dir;
    ScriptedMessages msgs;
    CDBFTable w(msgs);
    const std::string names[] = {"a", "e", "b"};
    const uint32_t widths[] = {3, 0, 2};  // a column of width 0 takes no bytes
    ASSERT_EQ(w.Open((dir / "t.dbf").string(), names, widths, 2), 0);
    std::string withZero("x\0y", 3);
    std::vector<std::string_view> full{withZero, "", "toolong"}, shortList{"q"};
    EXPECT_EQ(w.WriteRecord(full), 0);
    EXPECT_EQ(w.WriteRecord(shortList), 0);
    EXPECT_EQ(w.Close(), 0);
    // The first Close has already finished the file, so a second one reports -1.
    EXPECT_EQ(w.Close(), -1);
    std::string bytes = ReadBytes(dir / "t.dbf");
    // Skips the header, three descriptors and the 0x0D byte; the column of width 0 still has its
    // descriptor. Each record is 1 + 3 + 0 + 2 = 6 bytes, and "toolong" is cut to "to".
    EXPECT_EQ(bytes.substr(32 * 4 + 1),
              " x yto"
              " q    "
              "\x1A");
}

TEST(DbfExport, WideFieldsAreCutTo254AndTheReaderAgrees) {
    Table t;
    std::string wide(300, 'w');
    std::string accented = "\xC9vora \xE0 ma\xE7\xE3";  // cp1252: Évora à maçã
    FillTable(t, {"Wide", "Name"}, {{wide, accented}, {"short", "x"}});
    TempDir dir;
    ExportJob job(t);
    job.textEncoding = "Windows-1252";
    std::string path = (dir / "w.dbf").string();
    ASSERT_TRUE(ExportDBF(job, path));
    std::string bytes = ReadBytes(path);
    // Record count and record length, which the reader does not check.
    EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 2);
    EXPECT_EQ(bytes.substr(5, 3), std::string(3, '\0'));
    // The length is stored low byte first: 267 is 0x0B, then 0x01.
    int recordLength = static_cast<unsigned char>(bytes[10]) | (static_cast<unsigned char>(bytes[11]) << 8);
    EXPECT_EQ(recordLength, 1 + 254 + 12);
    EXPECT_EQ(static_cast<unsigned char>(bytes[32 + 16]), 254);
    // Header, two descriptors, 0x0D, two records of 267 bytes and the closing 0x1A: 632 bytes.
    EXPECT_EQ(bytes.size(), 32u + 64 + 1 + 2 * 267 + 1);
    // The local date of today (the test may straddle midnight only in theory).
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so 2013 is 113 and leaves 13.
    EXPECT_EQ(bytes[1], local.tm_year % 100);
    EXPECT_EQ(bytes[2], local.tm_mon + 1);
    EXPECT_EQ(bytes[3], local.tm_mday);

    // With strict decoding dbfread raises an error on a byte it cannot decode instead of replacing
    // it. ascii() keeps the printed result independent of the console's encoding.
    CommandResult r = RunPython(
        "import sys, dbfread\n"
        "t = dbfread.DBF(sys.argv[1], char_decode_errors='strict')\n"
        "print([(f.name, f.type, f.length) for f in t.fields])\n"
        "for rec in t: print(len(rec['Wide']), rec['Wide'][:3], ascii(rec['Name']))\n",
        path);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output,
              "[('Wide', 'C', 254), ('Name', 'C', 12)]\n"
              "254 www '\\xc9vora \\xe0 ma\\xe7\\xe3'\n"
              "5 sho 'x'\n");
}

TEST(DbfExport, CannotCreateTheFile) {
    TempDir dir;
    ScriptedMessages msgs;
    Table t;
    t.SetMessages(&msgs);
    FillTable(t, {"a"}, {{"1"}});
    RecordingProgress progress;
    t.SetProgressSink(&progress);
    ExportJob job(t);
    std::string path = (dir / "missing" / "t.dbf").string();
    EXPECT_FALSE(ExportDBF(job, path));
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].caption, "Error");
    EXPECT_NE(msgs.shown[0].text.find(path), std::string::npos);
    // The file is opened before progress starts, so a failure there leaves no progress total
    // behind.
    EXPECT_TRUE(progress.totals.empty());
}

}  // namespace
