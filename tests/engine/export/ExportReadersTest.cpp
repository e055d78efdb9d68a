// Every export format read back by an independent reader (xlrd, dbfread,
// openpyxl, xmllint, and Gnumeric's ssconvert where it is installed), from
// tables in UTF-8 and Windows-1252 written to disk and loaded as a user would.
// The readers must give back each cell as the table holds it, or as the format
// documents it: '?' for what Windows-1252 lacks, and fields cut to the limit.
#include <gtest/gtest.h>
#include <unistd.h>

#include "ExportTestSupport.h"
#include "TestSupport.h"
#include "engine/export/ExportDrivers.h"
#include "engine/export/RunExport.h"
#include "engine/sort/SortKind.h"
#include "engine/table/LoadFile.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// Built from the source directory, so the scripts are found whatever directory the tests are
// started from.
const std::string kReaders = std::string(MIRELO_SOURCE_DIR) + "/tests/engine/export/readers/";

// These two programs are optional: where one is absent its readers are skipped and the test can
// still pass.
bool HaveSsconvert() { return access("/usr/bin/ssconvert", X_OK) == 0; }
bool HaveSoffice() { return access("/usr/bin/soffice", X_OK) == 0; }

TEST(ExportReaders, EveryFormatReadsBackAsTheTableHoldsIt) {
    struct Case {
        const char* what;
        const char* encoding;
        int records;
        bool wide;
        std::vector<std::string> formats;  // the reader per format: see readers/check_export.py
    };
    // Within a case, a format's plain name must come before its ssconvert- and soffice- entries.
    // The plain entry writes a fresh file and the prefixed ones reuse it; in the other order they
    // could read the file of the previous case, as all cases share one directory.
    const Case cases[] = {
        {"UTF-8 table",
         "UTF-8",
         40,
         false,
         {"xls", "dbf", "xlsx", "html", "xml", "ssconvert-xls", "ssconvert-xlsx", "ssconvert-html",
          "ssconvert-dbf", "soffice-xls", "soffice-dbf", "soffice-xlsx", "soffice-html"}},
        {"Windows-1252 table",
         "Windows-1252",
         40,
         false,
         {"xls", "dbf", "xlsx", "html", "xml", "ssconvert-xls", "ssconvert-xlsx", "ssconvert-html"}},
        {"20,000 records", "UTF-8", 20000, false, {"xls", "dbf", "xlsx", "soffice-xlsx"}},
        {"250 columns", "UTF-8", 3, true, {"xls", "dbf", "xlsx", "xml"}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string csv = (dir / "table.csv").string();
        const std::string json = (dir / "table.json").string();
        // The script writes the same table twice: the CSV is loaded and exported, and the JSON is
        // what check_export.py compares the exported file with.
        CommandResult made =
            RunCommand("/usr/bin/python3 '" + kReaders + "make_table.py' " + c.encoding + " '" + csv + "' '" +
                       json + "' " + std::to_string(c.records) + (c.wide ? " wide" : ""));
        ASSERT_EQ(made.status, 0) << made.output;

        ScriptedMessages msgs;  // answers Yes to the cut at a sheet's rows
        for (int i = 0; i < 8; ++i) msgs.Queue(MsgAnswer::Yes);
        Table t;
        t.SetMessages(&msgs);
        ASSERT_GT(LoadFile(t, csv, FormatChars{}), 0);
        // Checked before exporting, so that a loading error is not mistaken for a fault in a
        // format.
        ASSERT_EQ(t.RecordCount(), c.records);
        if (!c.wide) {
            SortingState keys = t.Sorting();  // Day, a date column, to the sort
            keys.columns[0] = 3;
            keys.kinds[0] = kSortDateDMY;
            t.SetSorting(keys);
        }
        for (const std::string& reader : c.formats) {
            SCOPED_TRACE(reader);
            const bool gnumeric = reader.starts_with("ssconvert-");
            const bool office = reader.starts_with("soffice-");
            if ((gnumeric && !HaveSsconvert()) || (office && !HaveSoffice())) continue;
            // For "ssconvert-xls" this leaves "xls". A plain "xls" has no dash: find returns npos,
            // adding 1 wraps to 0, and the whole name is kept.
            const std::string ext = reader.substr(reader.find('-') + 1);
            const std::string out = (dir / ("t." + ext)).string();
            // A plain reader exports anew, replacing what an earlier case left. A prefixed one
            // exports only if the file does not exist yet, which saves writing the same table
            // again for each program.
            if (!(gnumeric || office) || !std::filesystem::exists(out)) {
                std::filesystem::remove(out);
                ExportJob job(t);
                job.textEncoding = c.encoding;
                ASSERT_TRUE(ExportAs(job, *FindExportFormat(ext), out));
            }
            // An xls sheet takes 16383 records below its header row, so the case of 20000 is cut
            // there. The checker is told the limit and must then count 16383 records instead of
            // 20000.
            std::string limit = ext == "xls" && c.records > 16383 ? " 16383" : "";
            CommandResult r = RunCommand("/usr/bin/python3 '" + kReaders + "check_export.py' " + reader +
                                         " '" + out + "' '" + json + "'" + limit);
            EXPECT_EQ(r.output, "OK " + std::to_string(limit.empty() ? c.records : 16383) + "\n");
        }
    }
}

TEST(ExportReaders, TheClosingMessageCountsWhatWasNotWrittenAsItStood) {
    TempDir dir;
    const std::string csv = (dir / "table.csv").string();
    ASSERT_EQ(RunCommand("/usr/bin/python3 '" + kReaders + "make_table.py' UTF-8 '" + csv + "' '" +
                         (dir / "t.json").string() + "' 5")
                  .status,
              0);
    ScriptedMessages msgs;
    Table t;
    t.SetMessages(&msgs);
    ASSERT_GT(LoadFile(t, csv, FormatChars{}), 0);
    // The table lacks in Windows-1252: Ω and 中 in one field, 😀 in a second, Č in a third.
    const std::string lacks =
        "4 character(s) in 3 field(s) cannot be written in Windows-1252 and were written as ?.";
    struct Case {
        const char* ext;
        std::string notes;  // after "PATH  Exported!"
    };
    // The extension in the path selects the format, and the notes follow from it. xls and dbf are
    // written in Windows-1252, so they report the lost characters first and the cut fields after;
    // xlsx keeps the characters and reports just its own length limit; xml and csv have neither
    // limit to report.
    const Case cases[] = {
        {"xls", "\n\n" + lacks +
                    "\n\n2 field(s) were longer than 255 bytes, the most this format holds in a field, "
                    "and were cut."},
        {"dbf", "\n\n" + lacks +
                    "\n\n2 field(s) were longer than 254 bytes, the most this format holds in a field, "
                    "and were cut."},
        {"xlsx",
         "\n\n1 field(s) were longer than 32767 bytes, the most this format holds in a field, and were cut."},
        {"xml", ""},
        {"csv", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        ExportSettings s = ExportSettingsFor(t);
        SetExportPath(s, (dir / (std::string("t.") + c.ext)).string());
        ExportJob job(t);
        FormatChars chars;
        // Cleared for each format, so the text checked below comes from this export and not from
        // the one before.
        msgs.shown.clear();
        ASSERT_EQ(RunExport(job, s, chars), kExported);
        EXPECT_EQ(msgs.LastText(), s.exportPath + "  Exported!" + c.notes);
    }
}

TEST(ExportReaders, BytesThatAreNoUtf8BecomeTheReplacementCharacterInXml) {
    Table t;
    // The three bytes are \xE9 in the column name, \xFC in the first field and the \xC3 that ends
    // "a\xC3" without a following byte. The last field is a complete four-byte character and must
    // pass unchanged.
    FillTable(t, {"Name", "Caf\xE9"}, {{"M\xFCller", "ok"}, {"a\xC3", "\xF0\x9F\x98\x80"}});
    ScriptedMessages msgs;
    t.SetMessages(&msgs);
    TempDir dir;
    ExportSettings s = ExportSettingsFor(t);
    SetExportPath(s, (dir / "t.xml").string());
    ExportJob job(t);  // the table says UTF-8, but three of its texts hold Windows-1252 bytes
    FormatChars chars;
    ASSERT_EQ(RunExport(job, s, chars), kExported);
    // The column name counts as one field, and once, although its tag is written for both records.
    EXPECT_EQ(msgs.LastText(),
              s.exportPath +
                  "  Exported!\n\n3 byte(s) in 3 field(s) are not UTF-8 text and were written as the "
                  "replacement character U+FFFD.");
    CommandResult r = RunPython(
        "import sys, xml.etree.ElementTree as ET\n"
        "for rec in ET.parse(sys.argv[1]).getroot().iter('record'): print(ascii([(c.tag, c.text) for c in "
        "rec]))\n",
        s.exportPath);
    ASSERT_EQ(r.status, 0) << r.output;
    // In the tag the bad byte reads back as an underscore, because U+FFFD is not allowed in an XML
    // name; in the field texts it is U+FFFD itself.
    EXPECT_EQ(r.output,
              "[('Name', 'M\\ufffdller'), ('Caf_', 'ok')]\n"
              "[('Name', 'a\\ufffd'), ('Caf_', '\\U0001f600')]\n");
}

}  // namespace

namespace {

TEST(ExportReaders, AWorkbookAsksBeforeItLeavesRecordsOutAndSaysHowMany) {
    Table t;
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 8; ++i) rows.push_back({std::to_string(i), "r" + std::to_string(i)});
    FillTable(t, {"n", "name"}, rows);
    ScriptedMessages msgs;
    t.SetMessages(&msgs);
    TempDir dir;
    // The sheet's row limit made small, so that the test need not write a million rows.
    ExportFormat small = *FindExportFormat("xlsx");
    // This changes a copy, so the format that FindExportFormat points to keeps its real limit for
    // other exports.
    small.maxRecords = 5;
    const std::string path = (dir / "t.xlsx").string();
    ExportJob job(t);
    // The answer must be queued first, because the question is asked inside ExportAs.
    msgs.Queue(MsgAnswer::No);
    EXPECT_FALSE(ExportAs(job, small, path));
    // Both a refusal and a failure return false; this flag tells the caller that the user said no.
    EXPECT_TRUE(job.declined);
    EXPECT_EQ(msgs.LastText(),
              "8 records are to be exported, but an Excel sheet holds at most 5 records.\n\nExport the first "
              "5 records?");
    // The question comes before the file is created, so a refusal leaves nothing on disk.
    EXPECT_FALSE(std::filesystem::exists(path));

    // The same job is used again after the refusal, so the earlier No must not stop a second
    // attempt.
    msgs.Queue(MsgAnswer::Yes);
    ASSERT_TRUE(ExportAs(job, small, path));
    EXPECT_EQ(
        ExportClosingText(job, path),
        path + "  Exported!\n\nOnly the first 5 of 8 records were exported (the most an Excel sheet holds).");
    CommandResult r = RunPython(
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "print([[c.value for c in row] for row in ws.iter_rows()], ws.auto_filter.ref)\n",
        path);
    // The header and five records make six rows, which the filter range A1:B6 matches; records 5
    // to 7 are left out. The texts "0" to "4" come back as numbers.
    EXPECT_EQ(r.output, "[['n', 'name'], [0, 'r0'], [1, 'r1'], [2, 'r2'], [3, 'r3'], [4, 'r4']] A1:B6\n");
}

}  // namespace
