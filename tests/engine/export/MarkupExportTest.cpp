/*
 * Exports small tables as HTML and XML and compares the files with the expected bytes, then has
 * xmllint read several of them, a parser that shares no code with the writers. The tests set
 * widths, column order and export flags on the table first, since the writers take them from there
 * through the ExportJob. ExportHTML and ExportXML are called directly, so a second export to the
 * same path simply replaces the file.
 */
#include <gtest/gtest.h>

#include "ExportTestSupport.h"
#include "TestSupport.h"
#include "engine/export/CXMLTable.h"
#include "engine/export/ExportDrivers.h"
#include "engine/export/XmlName.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// The style block expected in the page's head. It is compared byte for byte, so a change to the
// writer's styles has to be made here too.
const char kStyle[] =
    "<STYLE>\r\nBODY\r\n{\r\n   font-family : Arial;\r\n   font-size : 9pt;\r\n}\r\nTABLE\r\n{\r\n"
    "   font-size : 9pt;\r\n}\r\nDIV.title\r\n{\r\n   color: BLUE;\r\n   font-weight: bold;\r\n"
    "   font-family : Arial;\r\n   font-size : 24pt;\r\n}\r\nDIV.head\r\n{\r\n   font-weight: bold;\r\n"
    "   color: WHITE;\r\n   font-size : 9pt;\r\n}\r\nDIV.row\r\n{\r\n   font-family : Arial;\r\n"
    "   font-size : 9pt;\r\n}\r\n</STYLE>\r\n";

// There is no line end after the closing tag, and the comparison insists on that as well.
const char kHtmlEnd[] =
    "</TABLE>\r\n<P>\r\n<HR>\r\n<CENTER>\r\n<FONT COLOR=\"BLUE\">\r\nCorvanth MIRELO\r\n</BODY>\r\n</HTML>";

TEST(HtmlExport, PageWithScreenWidthsAndEscapedTexts) {
    Table t;
    FillTable(t, {"Name", "Town", "Hidden"}, {{"Al <b>", "Lisbon & Porto", "z"}, {"", "\"q\"", "z"}});
    // The widths come back in the page, one per header cell and their sum for the whole table: 80
    // + 120 = 200. The column whose export flag is off adds neither cells nor width.
    t.SetColumnWidth(0, 80);
    t.SetColumnWidth(1, 120);
    t.SetExportColumnFlag(2, false);
    TempDir dir;
    ExportJob job(t);
    std::string path = (dir / "list.html").string();
    ASSERT_TRUE(ExportHTML(job, path));
    EXPECT_EQ(ReadBytes(path),
              std::string("<HTML>\r\n<HEAD>\r\n<META charset=\"UTF-8\">\r\n<TITLE>\"list\"</TITLE>\r\n") +
                  kStyle +
                  "</HEAD>\r\n<BODY>\r\n<CENTER>\r\n<DIV CLASS=\"title\">list</DIV>\r\n<P>\r\n"
                  "<TABLE border=\"0\" cellspacing=\"0\" cellpadding=\"2\" width=\"200\">\r\n<TR>\r\n"
                  "<TD BGCOLOR=\"DARKBLUE\" width=\"80\"><DIV CLASS=\"head\">Name</DIV></TD>\r\n"
                  "<TD BGCOLOR=\"DARKBLUE\" width=\"120\"><DIV CLASS=\"head\">Town</DIV></TD>\r\n</TR>\r\n"
                  "<TR>\r\n<TD><DIV CLASS=\"row\">Al &lt;b&gt;</DIV></TD>\r\n"
                  "<TD><DIV CLASS=\"row\">Lisbon &amp; Porto</DIV></TD>\r\n</TR>\r\n"
                  "<TR>\r\n<TD><DIV CLASS=\"row\"></DIV></TD>\r\n<TD><DIV "
                  "CLASS=\"row\">\"q\"</DIV></TD>\r\n</TR>\r\n" +
                  kHtmlEnd);
    // The parser sees exactly the cells written, and no markup from the texts. (It
    // notes the page's CENTER and FONT left open before </BODY>; browsers close them.)
    CommandResult r = RunCommand(
        "/usr/bin/xmllint --html --xpath "
        "'concat(count(//td), \"|\", count(//b), \"|\", //tr[2]/td[1], \"|\", //tr[2]/td[2])' '" +
        path + "'");
    // RunCommand mixes stderr into the output, so the parser's notes stand before the result and
    // only the end is compared. The 6 cells are three rows of two, as header cells are TD too;
    // tr[2] is the first record.
    EXPECT_TRUE(r.output.ends_with("\n6|0|Al <b>|Lisbon & Porto\n")) << r.output;
    // Each "error" in the output must start the one note that is expected. 49 is the length of the
    // text compared, so the tag named after it may vary; ++at moves past the word just found.
    for (size_t at = 0; (at = r.output.find("error", at)) != std::string::npos; ++at)
        EXPECT_TRUE(r.output.compare(at, 49, "error : Opening and ending tag mismatch: body and") == 0)
            << r.output;
}

TEST(HtmlExport, NoRecordsGivesTheHeaderRowOnly) {
    Table t;
    FillTable(t, {"a&b"}, {});
    t.SetColumnWidth(0, 33);
    TempDir dir;
    ExportJob job(t);
    // Only the last extension is dropped for the title, whatever its case: R&D.v2.HTML gives
    // R&D.v2, with the ampersand escaped.
    std::string path = (dir / "R&D.v2.HTML").string();
    ASSERT_TRUE(ExportHTML(job, path));
    std::string html = ReadBytes(path);
    EXPECT_NE(html.find("<TITLE>\"R&amp;D.v2\"</TITLE>"), std::string::npos);
    EXPECT_NE(html.find("width=\"33\"><DIV CLASS=\"head\">a&amp;b</DIV></TD>\r\n</TR>\r\n</TABLE>"),
              std::string::npos);
}

TEST(XmlExport, ElementNamesAreMadeValid) {
    // A character that may not stand in a name becomes one underscore, even if it takes two bytes,
    // as C3 97 does. One that may stand in a name but not start it is kept behind an added
    // underscore: 1st gives _1st. The expected name stays in the column's own encoding, so F6
    // remains F6 in Windows-1252.
    struct Case {
        std::string column;
        TextEncodingKind encoding;
        std::string element;
    };
    const Case cases[] = {
        {"First Name", TextEncodingKind::Utf8, "First_Name"},
        {"1st", TextEncodingKind::Utf8, "_1st"},
        {"-x.y", TextEncodingKind::Utf8, "_-x.y"},
        {"a:b&c<d>\"e'f/g", TextEncodingKind::Utf8, "a_b_c_d__e_f_g"},
        {" ", TextEncodingKind::Utf8, "_"},
        {"Gr\xC3\xB6\xC3\x9F"
         "e",
         TextEncodingKind::Utf8,
         "Gr\xC3\xB6\xC3\x9F"
         "e"},                                        // Größe
        {"\xC3\x97x", TextEncodingKind::Utf8, "_x"},  // the multiplication sign is no name character
        {"a\xFF"
         "b\xC3",
         TextEncodingKind::Utf8, "a_b_"},  // bytes that are no UTF-8
        {"\xB7"
         "a",
         TextEncodingKind::Utf8, "_a"},  // a lone continuation byte
        {"Gr\xF6\xDF"
         "e",
         TextEncodingKind::Windows1252,
         "Gr\xF6\xDF"
         "e"},
        {"\x8A"
         "x\x93"
         "y\xD7",
         TextEncodingKind::Windows1252,
         "\x8A"
         "x_y_"},  // Š kept, quote and × not
        {"\xB7"
         "x",
         TextEncodingKind::Latin1,
         "_\xB7"
         "x"},  // a name character that may not start one
    };
    for (const Case& c : cases) EXPECT_EQ(XmlElementName(c.column, c.encoding), c.element) << c.column;
}

TEST(XmlExport, WellFormedFileWithEscapedTexts) {
    Table t;
    // The length 8 keeps the zero byte in the text. XML 1.0 allows neither it nor 01 and 1F, so
    // each becomes a question mark, while the TAB stays. A lone line feed is written as CR LF.
    FillTable(t, {"First Name", "1st", "Note"},
              {{"Ann", "<x>", "a & b\n> c"},
               {"", "\"q\" 'r'", std::string("]]>\x01\x1F\t\0.", 8)},
               {"Bo", "2", "plain"}});
    t.MoveColumn(2, 0);  // Note, First Name, 1st
    TempDir dir;
    ExportJob job(t);
    std::string path = (dir / "t.xml").string();
    ASSERT_TRUE(ExportXML(job, path));
    EXPECT_EQ(ReadBytes(path),
              "<XML>\r\n"
              "    <record>\r\n    <Note>a &amp; b\r\n&gt; c</Note>\r\n    <First_Name>Ann</First_Name>\r\n"
              "    <_1st>&lt;x&gt;</_1st>\r\n  </record>\r\n"
              "    <record>\r\n    <Note>]]&gt;??\t?.</Note>\r\n    <First_Name></First_Name>\r\n"
              "    <_1st>\"q\" 'r'</_1st>\r\n  </record>\r\n"
              "    <record>\r\n    <Note>plain</Note>\r\n    <First_Name>Bo</First_Name>\r\n"
              "    <_1st>2</_1st>\r\n  </record>\r\n"
              "</XML>\r\n<!-- Corvanth MIRELO -->\r\n");
    // With --noout the parser prints nothing but its complaints, and status 0 means the file is
    // well-formed.
    CommandResult r = RunCommand("/usr/bin/xmllint --noout '" + path + "'");
    EXPECT_EQ(r.status, 0) << r.output;

    Table empty;
    FillTable(empty, {"a"}, {});
    ExportJob emptyJob(empty);
    // Written over the longer file from above: the exact comparison also shows that nothing of the
    // old one is left behind the new end.
    ASSERT_TRUE(ExportXML(emptyJob, path));
    EXPECT_EQ(ReadBytes(path), "<XML>\r\n</XML>\r\n<!-- Corvanth MIRELO -->\r\n");
}

TEST(XmlExport, AnEncodingOtherThanUtf8IsDeclared) {
    Table t;
    FillTable(t,
              {"Stra\xDF"
               "e",
               "Preis"},
              {{"M\xFCnchen", "5 \x80"}});  // cp1252: Straße, München, €
    TempDir dir;
    ExportJob job(t);
    // The fields already hold cp1252 bytes; this names their encoding to the writer, which puts it
    // into the declaration.
    job.textEncoding = "windows-1252";
    std::string path = (dir / "t.xml").string();
    ASSERT_TRUE(ExportXML(job, path));
    std::string xml = ReadBytes(path);
    EXPECT_TRUE(xml.starts_with("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<XML>\r\n")) << xml;
    // The parser reads the declared encoding: the texts come back as UTF-8.
    CommandResult r = RunCommand(
        "/usr/bin/xmllint --encode UTF-8 --xpath 'concat(//record/*[1], \"|\", name(//record/*[1]), \"|\", "
        "//record/*[2])' '" +
        path + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output,
              "M\xC3\xBCnchen|Stra\xC3\x9F"
              "e|5 \xE2\x82\xAC\n");

    job.textEncoding = "UTF-8";
    Table u;
    FillTable(u,
              {"Stra\xC3\x9F"
               "e"},
              {{"M\xC3\xBCnchen"}});
    ExportJob utf8(u);
    ASSERT_TRUE(ExportXML(utf8, path));
    // The first 7 bytes are the root tag and its line end, so no declaration stands before it; XML
    // without one is read as UTF-8.
    EXPECT_EQ(ReadBytes(path).substr(0, 7), "<XML>\r\n");
    r = RunCommand("/usr/bin/xmllint --noout '" + path + "'");
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
