// mirelo-cli convert to the export formats and import, on real files.
#include <gtest/gtest.h>

#include "CliRunner.h"
#include "ExportTestSupport.h"
#include "TestSupport.h"

using namespace mirelo::test;

namespace {

// Gives each test its own directory holding the two input files, and turns a file name into a full
// path through the call operator. The header of extra.csv has two names while its record has three
// fields, which the import test relies on.
struct CliFiles {
    CliFiles() {
        WriteBytes(dir / "in.csv", "Name;Town;Age\r\nAl;Lisbon;30\r\nBo b;Rome;41\r\n");
        WriteBytes(dir / "extra.csv", "X;Y\r\nCy;Oslo;7\r\n");
    }
    std::string operator()(const char* name) const { return (dir / name).string(); }
    // Members are initialised before the constructor body runs, so the directory is there when the
    // inputs are written.
    TempDir dir;
};

TEST(ExportCli, ConvertWritesEachFormatWithTheChosenColumns) {
    CliFiles f;
    // The order given to --columns is the order written, so Age comes before Name although the
    // table has it last.
    CliRun r = RunCli(f.dir, {"convert", f("in.csv"), f("out.xls"), "--columns", "Age,Name"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(f("out.xls") + "  Exported!"), std::string::npos);
    CommandResult x = RunPython(
        "import sys, xlrd\n"
        "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
        "print([s.row_values(i) for i in range(s.nrows)])\n",
        f("out.xls"));
    EXPECT_EQ(x.output, "[['Age', 'Name'], ['30', 'Al'], ['41', 'Bo b']]\n");

    // The upper-case extension still selects the tab-separated format. Here --delimiter describes
    // the input, while the tab in the output comes from the format.
    r = RunCli(f.dir, {"convert", f("in.csv"), f("out.TAB"), "--delimiter", ";"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(f("out.TAB")), "Name\tTown\tAge\r\nAl\tLisbon\t30\r\nBo b\tRome\t41\r\n");

    // The chosen quote character does not appear in the result, since no field holds a comma, a
    // quote or a line end.
    r = RunCli(f.dir, {"convert", f("in.csv"), f("out.csv"), "--out-delimiter", ",", "--out-quote", "'",
                       "--columns", "Town,Name"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(f("out.csv")), "Town,Name\r\nLisbon,Al\r\nRome,Bo b\r\n");

    r = RunCli(f.dir, {"convert", f("in.csv"), f("out.dbf")});
    ASSERT_EQ(r.status, 0) << r.err;
    x = RunPython("import sys, dbfread\nprint([list(r.values()) for r in dbfread.DBF(sys.argv[1])])\n",
                  f("out.dbf"));
    EXPECT_EQ(x.output, "[['Al', 'Lisbon', '30'], ['Bo b', 'Rome', '41']]\n");
}

TEST(ExportCli, WorkbookAndTheFilesTextEncoding) {
    CliFiles f;
    // In Windows-1252 \xFC is ü and \x80 is the euro sign. The other fields try a decimal, a
    // negative number, leading zeros and a text starting with an equals sign.
    WriteBytes(f("cp.csv"), "Name;Amount;Code\r\nM\xFCller \x80;12.5;007\r\nBo;-3;=1+2\r\n");
    CliRun r = RunCli(f.dir, {"convert", f("cp.csv"), f("out.xlsx"), "--encoding", "Windows-1252"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(f("out.xlsx") + "  Exported!"), std::string::npos);
    CommandResult x = RunPython(
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "print(ascii([[c.value for c in row] for row in ws.iter_rows()]), ws.freeze_panes, "
        "ws.auto_filter.ref)\n",
        f("out.xlsx"));
    // 12.5 and -3 come back as numbers, while 007 stays text and keeps its zeros. A2 means the
    // header row is frozen, and the filter A1:C3 spans the header and both records.
    EXPECT_EQ(
        x.output,
        "[['Name', 'Amount', 'Code'], ['M\\xfcller \\u20ac', 12.5, '007'], ['Bo', -3, '=1+2']] A2 A1:C3\n")
        << x.output;

    r = RunCli(f.dir, {"convert", f("cp.csv"), f("out.txt"), "--encoding", "Windows-1252", "--out-encoding",
                       "UTF-8", "--columns", "Name"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Eight characters wide, of eleven bytes.
    EXPECT_EQ(ReadBytes(f("out.txt")), "Name    \r\nM\xC3\xBCller \xE2\x82\xAC\r\nBo      \r\n");

    r = RunCli(f.dir, {"convert", f("cp.csv"), f("out.xml"), "--out-encoding", "KOI8-R"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--out-encoding: UTF-8 or Windows-1252 expected"), std::string::npos) << r.err;
}

TEST(ExportCli, RefusalsAndErrors) {
    CliFiles f;
    // One unknown name refuses the whole command with status 2, even though Name exists, and no
    // output file is left.
    CliRun r = RunCli(f.dir, {"convert", f("in.csv"), f("out.xml"), "--columns", "Name,Nope"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("no column 'Nope'"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(f("out.xml")));

    // A column choice is refused for .htm, whereas the conversions to .html below give none and
    // are accepted.
    r = RunCli(f.dir, {"convert", f("in.csv"), f("out.htm"), "--columns", "Name"});
    EXPECT_EQ(r.status, 2);

    // The known content shows whether the file was touched: it must survive the unanswered
    // question and be replaced once --yes is given.
    WriteBytes(f("old.html"), "keep");
    r = RunCli(f.dir, {"convert", f("in.csv"), f("old.html")});
    EXPECT_EQ(r.status, 1);  // the overwrite question takes its default, No
    EXPECT_EQ(ReadBytes(f("old.html")), "keep");
    r = RunCli(f.dir, {"convert", f("in.csv"), f("old.html"), "--yes"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(ReadBytes(f("old.html")).starts_with("<HTML>\r\n"));
}

TEST(ExportCli, ImportAppendsAndWritesTheResult) {
    CliFiles f;
    // The arguments are the table, the file to append and the result. Fields are taken by
    // position, so 7 lands in Age although extra.csv has no such column name, and its header line
    // is not counted as a record.
    CliRun r = RunCli(f.dir, {"import", f("in.csv"), f("extra.csv"), f("all.csv")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Import: 1 Record(s) added"), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(f("all.csv")), "Name;Town;Age\r\nAl;Lisbon;30\r\nBo b;Rome;41\r\nCy;Oslo;7\r\n");

    // The column choice applies to the combined table, so the appended record contributes its 7 as
    // well.
    r = RunCli(f.dir, {"import", f("in.csv"), f("extra.csv"), f("all.xml"), "--columns", "Age"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        ReadBytes(f("all.xml")),
        "<XML>\r\n    <record>\r\n    <Age>30</Age>\r\n  </record>\r\n    <record>\r\n    <Age>41</Age>\r\n"
        "  </record>\r\n    <record>\r\n    <Age>7</Age>\r\n  </record>\r\n</XML>\r\n<!-- Corvanth MIRELO "
        "-->\r\n");

    // A missing import file is a failure at run time, status 1, and no result is written. Leaving
    // out the result's name is a usage error, status 2.
    r = RunCli(f.dir, {"import", f("in.csv"), f("missing.csv"), f("none.csv")});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(std::filesystem::exists(f("none.csv")));
    EXPECT_EQ(RunCli(f.dir, {"import", f("in.csv"), f("extra.csv")}).status, 2);
}

}  // namespace
