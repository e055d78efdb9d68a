// The text formats and DBF format their records on several threads: the file
// and the closing message must be the ones a single thread gives, byte for byte.
#include <gtest/gtest.h>

#include "ExportTestSupport.h"
#include "TestSupport.h"
#include "engine/export/ExportDrivers.h"
#include "engine/export/RunExport.h"
#include "engine/sort/SortKind.h"
#include "engine/table/LoadFile.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

TEST(ExportThreads, EveryThreadCountWritesTheSameFile) {
    Table t;
    std::vector<std::vector<std::string>> rows;
    const int total = 3 * 2 * 4096 + 123;  // several blocks per thread, the last one short
    for (int i = 0; i < total; ++i) {
        std::string n = std::to_string(i);
        // Markup, a line feed, a quote, a character Windows-1252 lacks, a byte that is no UTF-8.
        rows.push_back(
            {"r" + n, i % 7 ? "a<b>&\"c\"" : "l1\nl2", i % 11 ? "M\xC3\xBCller \xCE\xA9" : "x\xFF" + n});
    }
    FillTable(t, {"Id", "Text", "Name"}, rows);
    for (int i = 0; i < total; i += 3) t.SetSelected(i, true);
    TempDir dirs[2];  // the same file name in each: the page's title is the name
    for (const char* ext : {"CSV", "TAB", "TXT", "DBF", "HTML", "XML"}) {
        for (bool selected : {false, true}) {
            SCOPED_TRACE(std::string(ext) + (selected ? " selected" : " all"));
            std::string files[2], notes[2];
            for (int k = 0; k < 2; ++k) {
                ExportJob job(t);
                job.formatThreads = k == 0 ? 1 : 4;
                job.exportSelectedOnly = selected;
                job.fileEncoding = "Windows-1252";  // so that each thread converts and counts
                const std::string path = (dirs[k] / (std::string("t.") + ext)).string();
                ASSERT_TRUE(ExportAs(job, *FindExportFormat(ext), path, ';', '"', 0));
                EXPECT_EQ(job.recordsExported, selected ? (total + 2) / 3 : total);
                files[k] = ReadBytes(path);
                notes[k] = ExportClosingText(job, "");
            }
            EXPECT_EQ(files[0].size(), files[1].size());
            EXPECT_TRUE(files[0] == files[1]);
            EXPECT_EQ(notes[0], notes[1]);
            EXPECT_NE(notes[0], "  Exported!");  // something was counted: the test sees the counts
        }
    }
}

// Records scattered over a mapped file (as after a sort) are exported by
// segments gathered in the order of their addresses: the files are the ones a
// table read into memory gives, in segments small enough that records of one
// block of formatting lie in several.
TEST(ExportThreads, ScatteredRecordsOfAMappedFileExportAsTheyStand) {
    const int total = 30000;
    std::string text = "Id;Text;Name\r\n";
    for (int i = 0; i < total; ++i)
        // Most lines plain (their records borrow the mapping's bytes), some quoted.
        text += "r" + std::to_string(i) + (i % 7 ? ";a<b>&c;" : ";\"l1\nl2 \"\"q\"\"\";") +
                (i % 11 ? "M\xC3\xBCller \xCE\xA9" : "x" + std::to_string(i)) + "\r\n";
    TempDir source;
    WriteBytes(source / "t.csv", text);
    Table tables[2];
    for (int k = 0; k < 2; ++k) {
        ReadOptions o;
        o.mapFrom = k == 0 ? SIZE_MAX : 1;  // read, mapped
        FormatChars chars;
        chars.quote = '"';
        ASSERT_EQ(LoadFile(tables[k], (source / "t.csv").string(), chars, o), 3);
        std::vector<uint32_t> order(total);
        for (uint32_t i = 0; i < total; ++i) order[i] = static_cast<uint32_t>((i * 7919ull + 13) % total);
        ASSERT_TRUE(tables[k].PermuteRecords(order));
        tables[k].SetField(5, 1, "edited <here>");
        for (int i = 0; i < total; i += 3) tables[k].SetSelected(i, true);
    }
    const std::string sheet =
        "import sys, zipfile\n"
        "sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode())\n";
    TempDir dirs[2];  // the same file name in each: the page's title is the name
    for (const char* ext : {"CSV", "TXT", "DBF", "HTML", "XML", "XLSX"}) {
        for (bool selected : {false, true}) {
            SCOPED_TRACE(std::string(ext) + (selected ? " selected" : " all"));
            std::string files[2];
            for (int k = 0; k < 2; ++k) {
                ExportJob job(tables[k]);
                job.exportSelectedOnly = selected;
                job.segmentBytes = 64 << 10;
                const std::string path = (dirs[k] / (std::string("t.") + ext)).string();
                ASSERT_TRUE(ExportAs(job, *FindExportFormat(ext), path, ';', '"', 0));
                EXPECT_EQ(job.recordsExported, selected ? tables[k].SelectedCount() : total);
                // The workbook's sheet: its archive holds the time it was made.
                files[k] = std::string(ext) == "XLSX" ? RunPython(sheet, path).output : ReadBytes(path);
            }
            EXPECT_EQ(files[0].size(), files[1].size());
            EXPECT_TRUE(files[0] == files[1]);
        }
    }
}

}  // namespace

namespace {

// The workbook's cells are typed on the formatting threads and written in order by
// one: its sheet must be the one a single thread writes, also when a sheet's row
// limit cuts the chosen records in the middle of a block.
TEST(ExportThreads, AWorkbookTypedOnSeveralThreadsHoldsTheSameSheet) {
    Table t;
    std::vector<std::vector<std::string>> rows;
    const int total = 5 * 4096 + 17;
    for (int i = 0; i < total; ++i) {
        const std::string n = std::to_string(i);
        rows.push_back({n, i % 5 ? n + ".25" : "", "M\xC3\xBCller <" + n + ">",
                        std::to_string(i % 28 + 1) + "/0" + std::to_string(i % 9 + 1) + "/2001"});
    }
    FillTable(t, {"Id", "Amount", "Name", "Day"}, rows);
    SortingState keys = t.Sorting();
    keys.columns[0] = 3;
    keys.kinds[0] = kSortDateDMY;
    t.SetSorting(keys);
    for (int i = 0; i < total; i += 3) t.SetSelected(i, true);
    const std::string sheet =
        "import sys, zipfile\n"
        "sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode())\n";
    const std::string last =
        "import sys, openpyxl\n"
        "rows = list(openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[0].values)\n"
        "print(len(rows), rows[-1])\n";
    struct Case {
        bool selected;
        int64_t limit;  // the sheet's records, 0: the format's own
        std::string lastRow;
    };
    const Case cases[] = {
        {false, 0, "20498 (20496, 20496.25, 'Müller <20496>', datetime.datetime(2001, 4, 1, 0, 0))"},
        {true, 0, "6834 (20496, 20496.25, 'Müller <20496>', datetime.datetime(2001, 4, 1, 0, 0))"},
        {false, 9000, "9001 (8999, 8999.25, 'Müller <8999>', datetime.datetime(2001, 9, 12, 0, 0))"},
        {true, 5000, "5001 (14997, 14997.25, 'Müller <14997>', datetime.datetime(2001, 4, 18, 0, 0))"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.selected ? "selected" : "all") + " limit " + std::to_string(c.limit));
        ExportFormat format = *FindExportFormat("XLSX");
        if (c.limit) format.maxRecords = c.limit;
        std::string sheets[2];
        for (int k = 0; k < 2; ++k) {
            ScriptedMessages msgs;
            msgs.Queue(MsgAnswer::Yes);  // to the cut
            t.SetMessages(&msgs);
            // With a progress window open the library compresses on a thread of its own.
            RecordingProgress progress;
            t.SetProgressSink(&progress);
            ExportJob job(t);
            job.formatThreads = k == 0 ? 1 : 4;
            job.exportSelectedOnly = c.selected;
            const std::string path = (dir / ("t" + std::to_string(k) + ".xlsx")).string();
            ASSERT_TRUE(ExportAs(job, format, path, ';', '"', 0));
            CommandResult r = RunPython(sheet, path);
            ASSERT_EQ(r.status, 0) << r.output;
            sheets[k] = r.output;
            if (k == 1) {
                EXPECT_EQ(RunPython(last, path).output, c.lastRow + "\n");
            }
            EXPECT_EQ(progress.closed, 1);
            t.SetMessages(nullptr);
            t.SetProgressSink(nullptr);
        }
        EXPECT_GT(sheets[0].size(), 100000u);
        EXPECT_TRUE(sheets[0] == sheets[1]);
    }
}

}  // namespace
