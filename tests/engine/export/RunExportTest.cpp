/*
 * Runs whole exports from the settings on: RunExport picks the writer by the extension, asks
 * before it overwrites a file, and reports success or failure through the table's messages.
 * Fixture::Run puts a name into the settings and starts the export; job, settings and chars live
 * on between runs, so a later run keeps earlier choices. An answer has to be queued before the run
 * that asks, and msgs.shown then holds questions and reports in order. The last tests cover the
 * settings themselves and the choice of columns by name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "ExportTestSupport.h"
#include "TestSupport.h"
#include "engine/export/RunExport.h"
#include "engine/export/SelectExportColumns.h"
#include "engine/table/LoadFile.h"
#include "engine/table/SourceCheck.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// The order of the members counts: job and settings are made from table, so table must stand
// before them. Both are made before the constructor's body fills the table, so a test that wants
// its selection or flags in the settings calls ExportSettingsFor again.
struct Fixture {
    Fixture() {
        FillTable(table, {"Name", "Town", "Age"},
                  {{"Al", "Lisbon", "30"}, {"Bo;b", "Rome", "41"}, {"Cy", "Oslo", "7"}});
        table.SetMessages(&msgs);
    }
    // SetExportPath also derives the extension from the name, so a test chooses the writer by the
    // name alone.
    int Run(const std::string& name) {
        SetExportPath(settings, (dir / name).string());
        return RunExport(job, settings, chars);
    }
    TempDir dir;
    ScriptedMessages msgs;
    Table table;
    ExportJob job{table};
    ExportSettings settings = ExportSettingsFor(table);
    FormatChars chars{';', ':', '"'};
};

TEST(RunExport, WriterChosenByExtensionIgnoringCase) {
    struct Case {
        std::string name;
        int result;
        std::string start;  // of the file written; empty: no file
    };
    // "Bo;b" is quoted in the CSV because it holds the delimiter, but not in the TAB file, where
    // the delimiter is another. TXT pads each column to its widest text: Town takes 6 characters
    // for Lisbon, then a space. The XLS start passes its length because of its zero bytes. A dot
    // in a folder's name, as in dir.csv/none, makes no extension.
    const Case cases[] = {
        {"a.Csv", kExported, "Name;Town;Age\r\nAl;Lisbon;30\r\n\"Bo;b\";Rome;41\r\n"},
        {"a.tab", kExported, "Name\tTown\tAge\r\nAl\tLisbon\t30\r\nBo;b\tRome\t41\r\n"},
        {"a.TXT", kExported, "Name Town   Age\r\nAl   Lisbon 30 \r\n"},
        {"a.html", kExported, "<HTML>\r\n"},
        {"a.xml", kExported, "<XML>\r\n"},
        {"a.XlS", kExported, std::string("\x09\x00\x04\x00", 4)},
        {"a.dbf", kExported, "\x03"},
        {"a.htm", kExportUnknownType, ""},
        {"noextension", kExportUnknownType, ""},
        {"dir.csv/none", kExportUnknownType, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        EXPECT_EQ(f.Run(c.name), c.result);
        EXPECT_EQ(f.chars.delimiter, ';');  // a TAB export puts the delimiter back
        // For an unknown type the result code is the only sign: neither a file nor a message
        // appears.
        if (c.start.empty()) {
            EXPECT_FALSE(std::filesystem::exists(f.settings.exportPath));
            EXPECT_TRUE(f.msgs.shown.empty());
            continue;
        }
        EXPECT_TRUE(ReadBytes(f.settings.exportPath).starts_with(c.start))
            << ReadBytes(f.settings.exportPath);
        ASSERT_EQ(f.msgs.shown.size(), 1u);
        EXPECT_EQ(f.msgs.shown[0].text, f.settings.exportPath + "  Exported!");
        EXPECT_EQ(f.msgs.shown[0].icon, MsgIcon::Information);
        EXPECT_EQ(f.msgs.shown[0].caption, "");  // the program's title
    }
}

TEST(RunExport, DraggedColumnsAndChosenRecordsAndFields) {
    Fixture f;
    f.table.MoveColumn(2, 0);               // Age, Name, Town
    f.table.SetExportColumnFlag(2, false);  // Town, at display position 2
    f.table.SetSelected(0, true);
    f.table.SetSelected(2, true);
    // Read again because the selection made above decides exportSelectedOnly.
    f.settings = ExportSettingsFor(f.table);
    EXPECT_TRUE(f.settings.exportSelectedOnly);  // more than one selected
    EXPECT_EQ(f.Run("s.csv"), kExported);
    EXPECT_EQ(ReadBytes(f.settings.exportPath), "Age;Name\r\n30;Al\r\n7;Cy\r\n");

    f.table.DeselectAll();
    f.table.SetSelected(1, true);
    EXPECT_FALSE(ExportSettingsFor(f.table).exportSelectedOnly);  // one selected: "All"
    f.table.DeselectAll();
    // Answers the overwrite question, as s.csv is there from the first run. f.settings was not
    // read again, so it still asks for the selected records only.
    f.msgs.Queue(MsgAnswer::Yes);
    EXPECT_EQ(f.Run("s.csv"), kExported);  // "Selected" with nothing selected: the header only
    EXPECT_EQ(ReadBytes(f.settings.exportPath), "Age;Name\r\n");
}

TEST(RunExport, OverwriteQuestion) {
    Fixture f;
    std::string path = (f.dir / "old.csv").string();
    WriteBytes(path, "keep");
    f.msgs.Queue(MsgAnswer::No);
    EXPECT_EQ(f.Run("old.csv"), kExportDeclined);
    EXPECT_EQ(ReadBytes(path), "keep");
    // The question is the only message: a declined export reports nothing more.
    ASSERT_EQ(f.msgs.shown.size(), 1u);
    EXPECT_EQ(f.msgs.shown[0].text, "File " + path + " exists. Overwrite?");
    EXPECT_EQ(f.msgs.shown[0].caption, "Export");
    EXPECT_EQ(f.msgs.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(f.msgs.shown[0].defaultButton, MsgAnswer::No);
    EXPECT_EQ(f.msgs.shown[0].icon, MsgIcon::Warning);

    f.msgs.Queue(MsgAnswer::Yes);
    EXPECT_EQ(f.Run("old.csv"), kExported);
    EXPECT_TRUE(ReadBytes(path).starts_with("Name;Town;Age\r\n"));
}

TEST(RunExport, CreateAndWriteFailuresAreReportedNotAnnounced) {
    Fixture f;
    RecordingProgress progress;
    f.table.SetProgressSink(&progress);
    for (const char* name : {"x.csv", "x.tab", "x.txt", "x.html", "x.xml", "x.xls", "x.dbf"}) {
        // One fixture serves all names, so the messages are emptied to count those of one export.
        f.msgs.shown.clear();
        EXPECT_EQ(f.Run(std::string("missing/") + name), kExportFailed) << name;
        ASSERT_EQ(f.msgs.shown.size(), 1u) << name;
        EXPECT_EQ(f.msgs.shown[0].caption, "Error");
        EXPECT_NE(f.msgs.shown[0].text.find(f.settings.exportPath), std::string::npos);
    }
    // An export that could not create its file must not have started any progress.
    EXPECT_TRUE(progress.totals.empty());

    // A full disk: the writes fail after a good open.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // About 1.2 MB of text, so that there is much to write after the open has succeeded.
    std::vector<std::vector<std::string>> rows(10000, std::vector<std::string>{std::string(120, 'x')});
    Table big;
    FillTable(big, {"c"}, rows);
    big.SetMessages(&f.msgs);
    ExportJob job(big);
    for (const char* ext : {"csv", "xls", "dbf", "xml"}) {
        f.msgs.shown.clear();
        ExportSettings s;
        // The device opens normally but fails each write for lack of space. Its name has no
        // extension, so the writer is chosen by setting exportExtension by hand; SetExportPath
        // would leave it empty.
        s.exportPath = "/dev/full";
        s.exportExtension = ext;
        f.msgs.Queue(MsgAnswer::Yes);  // it exists
        EXPECT_EQ(RunExport(job, s, f.chars), kExportFailed) << ext;
        // The overwrite question comes first, then the error; no "Exported!" may follow.
        ASSERT_EQ(f.msgs.shown.size(), 2u) << ext;
        EXPECT_EQ(f.msgs.shown[1].text, "/dev/full\n\nNo space left on device");
    }
}

// Exporting over the very file a table reads its records from (mapped, as large
// files are): the export must read them whole, and the table must go on reading
// them after the file was replaced.
TEST(RunExport, AnExportOverTheTablesOwnFileReadsItWhole) {
    std::string bytes = "Name;Town;Age\r\n";
    for (int i = 0; i < 300; ++i)
        bytes +=
            "Name" + std::to_string(i) + ";Town" + std::to_string(i % 7) + ";" + std::to_string(i) + "\r\n";
    for (const char* ext : {"csv", "txt", "html", "xml", "dbf", "xls", "xlsx"}) {
        SCOPED_TRACE(ext);
        TempDir dir, elsewhere;  // the same name in both: HTML names its file in the title
        ScriptedMessages msgs;
        const std::string own = (dir / (std::string("t.") + ext)).string();
        const std::string other = (elsewhere / (std::string("t.") + ext)).string();
        // The content is the same delimited text whatever the extension. Loading goes by the
        // characters given, so the extension matters to the export alone.
        WriteBytes(own, bytes);
        Table table;
        table.SetMessages(&msgs);
        ReadOptions options;
        // Files of this size or more are mapped, so even this small one is.
        options.mapFrom = 1;
        ASSERT_EQ(LoadFile(table, own, FormatChars{';', ':', 0}, options), 3);
        ASSERT_EQ(table.RecordCount(), 300);
        ExportJob job{table};
        ExportSettings settings = ExportSettingsFor(table);
        FormatChars chars{';', ':', '"'};
        SetExportPath(settings, other);
        // The reference is written first, while the table's own file is still untouched; the
        // second export then has to give the same result while it replaces its source.
        ASSERT_EQ(RunExport(job, settings, chars), kExported);
        SetExportPath(settings, own);
        msgs.Queue(MsgAnswer::Yes);  // it exists: overwrite
        ASSERT_EQ(RunExport(job, settings, chars), kExported) << msgs.LastText();
        if (std::string(ext) != "xlsx") {
            EXPECT_TRUE(ReadBytes(own) == ReadBytes(other)) << "the export differs from one to another file";
        } else {  // a workbook holds the time it was made: its cells are compared
            // RunPython passes a single argument, so both paths travel in one, split at the bar by
            // the script. 301 rows are the header and 300 records; a[300] is the last record, with
            // Town5 since 299 % 7 = 5, and its number comes back as a number.
            CommandResult r = RunPython(
                "import sys, openpyxl\n"
                "a, b = (list(openpyxl.load_workbook(p).active.values) for p in sys.argv[1].split('|'))\n"
                "print(len(a), a == b, a[300])\n",
                own + "|" + other);
            EXPECT_EQ(r.output, "301 True ('Name299', 'Town5', 299)\n");
        }
        // The path now leads to other content, yet the fields must still come from the old one. A
        // writer that cut the file short in place would pull the mapped bytes away from under the
        // table.
        EXPECT_EQ(CheckSource(table), SourceState::Changed);
        EXPECT_EQ(table.RecordAt(299).Field(0), "Name299");
        EXPECT_EQ(table.RecordAt(150).Field(2), "150");
        // Only the file itself is left in the folder: no temporary one beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    }
}

TEST(ExportSettings, DialogRoundTripAndInitialName) {
    Table t;
    FillTable(t, {"a", "b", "c"}, {});
    t.SetExportColumnFlag(1, false);
    ExportSettings s = ExportSettingsFor(t);
    EXPECT_FALSE(s.columnFlags[1]);
    // The settings are a copy: changes to the flags reach the table only through
    // CommitExportSettings.
    s.columnFlags[1] = true;
    s.columnFlags[2] = false;
    CommitExportSettings(t, s);
    EXPECT_TRUE(t.ExportColumnFlags()[1]);
    EXPECT_FALSE(t.ExportColumnFlags()[2]);
    EXPECT_TRUE(t.ExportColumnFlags()[3]);  // beyond the columns: untouched

    SetExportPath(s, "/data/v1.2/list.Csv");
    EXPECT_EQ(s.exportExtension, "Csv");
    // The dot in v1.2 belongs to a folder, so the extension is empty, and the "Csv" of the call
    // before must not linger.
    SetExportPath(s, "/data/v1.2/list");
    EXPECT_EQ(s.exportExtension, "");
    EXPECT_EQ(ExportInitialFileName("/data/v1.2/list.csv", "list.csv"), "/data/v1.2/list");
    // Without a path the second argument, the table's name, is proposed.
    EXPECT_EQ(ExportInitialFileName("", "Mirelo1"), "Mirelo1");
    EXPECT_EQ(ExportInitialFileName("/data/v1.2/list", "list"), "/data/v1.2/list");
}

}  // namespace

namespace {

TEST(SelectExportColumns, NamedColumnsInListOrderOnly) {
    Fixture f;
    f.table.SetColumnName(2, "Name");  // two columns named Name: Name, Town, Name
    std::string unknown;
    // A name that is not found fails the whole call: it is reported in unknown, and order and
    // flags stay as they were.
    EXPECT_EQ(SelectExportColumns(f.table, {"Town", "Name", "Nope"}, &unknown), -1);
    EXPECT_EQ(unknown, "Nope");
    EXPECT_EQ(f.table.ColumnOrder(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(f.table.ExportColumnFlags()[2]);

    // A name given twice takes the next column so named: the first Name is column 0, the second
    // column 2.
    ASSERT_EQ(SelectExportColumns(f.table, {"Name", "Town", "Name"}), 0);
    EXPECT_EQ(f.table.ColumnOrder(), (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(SelectExportColumns(f.table, {"Town", "Name"}), 0);
    // The columns named come first in the list's order; column 2, not named this time, moves
    // behind them and is left out of the file.
    EXPECT_EQ(f.table.ColumnOrder(), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(f.Run("c.csv"), kExported);
    EXPECT_EQ(ReadBytes(f.settings.exportPath), "Town;Name\r\nLisbon;Al\r\nRome;\"Bo;b\"\r\nOslo;Cy\r\n");
    // Three times Name fails, since only two columns bear it.
    EXPECT_EQ(SelectExportColumns(f.table, {"Name", "Name", "Name"}, &unknown), -1);
}

}  // namespace
