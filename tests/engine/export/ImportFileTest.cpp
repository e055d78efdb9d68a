/*
 * Appends the records of small written files to a table and checks what arrives: the fields, the
 * count returned, the messages shown, and the selection, sort state and save format left behind.
 * Tests build an ImportFixture, whose Import writes the given bytes to a file in a temporary
 * folder and hands it to ImportFile with the fixture's table and characters. The table reports to
 * the fixture's scripted messages, so they are read after the call. Expected fields are raw bytes
 * in the table's encoding.
 */
#include <gtest/gtest.h>

#include "ExportTestSupport.h"
#include "TestSupport.h"
#include "engine/export/ImportFile.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// Starts with a sort column, sort kinds, descending order and a save format all set, so that a
// test can tell whether an import cleared or kept them.
struct ImportFixture {
    explicit ImportFixture(int rows) {
        std::vector<std::vector<std::string>> r;
        for (int i = 0; i < rows; ++i) r.push_back({"a" + std::to_string(i), "b" + std::to_string(i), "c"});
        FillTable(table, {"A", "B", "C"}, r);
        table.SetMessages(&msgs);
        // Each call changes one part of the sort state and passes the other two back as they
        // stand, so the last one asks for all three together.
        table.SetSorting({{1, -1, -1}, table.SortKinds(), table.SortDescending()});
        table.SetSorting({table.SortColumns(), {3, 1, 1}, table.SortDescending()});
        table.SetSorting({table.SortColumns(), table.SortKinds(), true});
        table.SetSaveFormat(1);
        // Must come after the settings above: Modified() then tells only what the import did.
        table.MarkSaved();
    }
    // Hands back ImportFile's result as it is: the number of records added, or a negative code
    // such as -7 for an empty file. path stays set for tests that build the expected message from
    // it.
    int Import(std::string_view content, const ReadOptions& options = {}) {
        path = (dir / "extra.csv").string();
        WriteBytes(path, content);
        return ImportFile(table, path, chars, options);
    }
    TempDir dir;
    // Declared before table and so destroyed after it: the pointer given to SetMessages stays
    // valid as long as the table lives.
    ScriptedMessages msgs;
    Table table;
    // No quote character is set, so without detection a quoted field keeps its quotes.
    FormatChars chars{';', ':', 0};
    std::string path;
};

TEST(ImportFile, RecordsAppendedByColumnIndexAndTheFirstSelected) {
    ImportFixture f(100);
    f.table.MoveColumn(2, 0);  // shown as C, A, B: the first field still goes to A
    f.table.SetSelected(5, true);
    std::string content = "X;Y:80:1:3\r\n";  // other names, attributes: all ignored
    for (int i = 0; i < 12; ++i) content += "x" + std::to_string(i) + ";y;z\n";
    EXPECT_EQ(f.Import(content), 12);
    ASSERT_EQ(f.table.RecordCount(), 112);
    EXPECT_EQ(f.table.ColumnName(1), "A");
    EXPECT_EQ(f.table.RecordAt(100).Fields(), (std::vector<std::string_view>{"x0", "y", "z"}));
    EXPECT_EQ(f.table.RecordAt(111).Field(0), "x11");
    ASSERT_EQ(f.msgs.shown.size(), 1u);
    EXPECT_EQ(f.msgs.shown[0].text, "12 Record(s) added");
    EXPECT_EQ(f.msgs.shown[0].caption, "Import");
    EXPECT_EQ(f.msgs.shown[0].icon, MsgIcon::Information);
    // Record 5 loses its selection. The first new record, index 100 after the 100 old ones, gets
    // selection, focus and mark.
    EXPECT_EQ(f.table.SelectedIndices(), std::vector<int>{100});
    EXPECT_EQ(f.table.FocusedIndex(), 100);
    EXPECT_EQ(f.table.SelectionMark(), 100);
    // The sort state is cleared and the variant is Standard; the new rows stay at the end.
    EXPECT_EQ(f.table.SortColumns(), (std::array<int, 3>{-1, -1, -1}));
    EXPECT_FALSE(f.table.SortDescending());
    EXPECT_EQ(f.table.SaveFormat(), 0);
    EXPECT_TRUE(f.table.Modified());
}

// A file is read as an opened file is: its byte order mark, UTF-16, a "sep=" line
// and lone CR line ends; its letters come in the table's encoding.
TEST(ImportFile, TheFilesOwnTextFormIsReadAndItsLettersComeInTheTablesEncoding) {
    // The table has three columns, so a line of two fields expects an empty third. Texts with zero
    // bytes pass their length (18 and 16), as a std::string made from a plain literal would end at
    // the first zero. Literals are split where the next letter or digit would be read as part of
    // the escape before it.
    struct Case {
        const char* what;
        std::string bytes;
        const char* tableEncoding;
        std::vector<std::string_view> first;
    } cases[] = {
        {"UTF-8 mark",
         "\xEF\xBB\xBF"
         "A;B;C\nZ\xC3\xBCrich;2;3\n",
         "UTF-8",
         {"Z\xC3\xBCrich", "2", "3"}},
        {"UTF-16LE",
         std::string("\xFF\xFE"
                     "A\0;\0B\0\n\0\xE9\0;\0"
                     "2\0\n\0",
                     18),
         "UTF-8",
         {"\xC3\xA9", "2", ""}},
        {"Windows-1252 into UTF-8",
         "A;B\nb\xE9"
         "b\xE9;\x80\n",
         "UTF-8",
         {"b\xC3\xA9"
          "b\xC3\xA9",
          "\xE2\x82\xAC", ""}},
        {"UTF-8 into Windows-1252",
         "A;B\nb\xC3\xA9"
         "b\xC3\xA9;1\n",
         "Windows-1252",
         {"b\xE9"
          "b\xE9",
          "1", ""}},
        {"named delimiter", "sep=,\r\nA,B\r\n\"x;y\",2\r\n", "UTF-8", {"\"x;y\"", "2", ""}},
        {"lone CR", "A;B\r1;2\r3;4\r", "UTF-8", {"1", "2", ""}},
        {"UTF-16BE without a mark",
         std::string("\0A\0;\0B\0\n\0"
                     "1\0;\0\xE9\0\n",
                     16),
         "UTF-8",
         {"1", "\xC3\xA9", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImportFixture f(0);
        // Set before the import, which converts the file's letters to it: the byte E9 becomes C3
        // A9 for a UTF-8 table.
        f.table.fileFormat.encoding = c.tableEncoding;
        ASSERT_GE(f.Import(c.bytes), 1);
        EXPECT_EQ(f.table.RecordAt(0).Fields(), c.first);
    }
}

// With detection, as the program imports, a file is read with the characters that
// read it, as when it is opened; without, the set ones stand.
TEST(ImportFile, DetectionReadsTheFileWithItsOwnCharacters) {
    // A comma inside a field must not win over a set semicolon that reads the file. After a "sep="
    // line only the quote is still to be found, so "x|y" arrives as one field without its quotes.
    struct Case {
        const char* what;
        std::string bytes;
        bool detect;
        std::vector<std::string_view> first;
    } cases[] = {
        {"comma and quotes",
         "A,B,C\n\"Smith, J\",\"two\nlines\",3\nAnn,x,4\n",
         true,
         {"Smith, J", "two\nlines", "3"}},
        {"TAB", "A\tB\tC\r\n1\t2\t3\r\n4\t5\t6\r\n", true, {"1", "2", "3"}},
        {"the set characters read it", "A;B,x;C\n1;2,3;4\n", true, {"1", "2,3", "4"}},
        {"a named delimiter keeps its delimiter", "sep=|\nA|B\n\"x|y\"|2\n", true, {"x|y", "2", ""}},
        {"no detection", "A,B,C\n1,2,3\n", false, {"1,2,3", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImportFixture f(0);
        ReadOptions options;
        options.detect = c.detect;
        ASSERT_GE(f.Import(c.bytes, options), 1);
        EXPECT_EQ(f.table.RecordAt(0).Fields(), c.first);
    }
}

TEST(ImportFile, ShortAndLongLinesAreFittedToTheTablesColumns) {
    ImportFixture f(0);
    EXPECT_EQ(f.Import("h\n1\n1;2;3;4;;\n"), 2);
    EXPECT_EQ(f.table.RecordAt(0).Fields(), (std::vector<std::string_view>{"1", "", ""}));
    // Six fields meet three columns: the last column takes the rest with its delimiter, "3;4", and
    // the empty fields at the end leave nothing behind.
    EXPECT_EQ(f.table.RecordAt(1).Fields(), (std::vector<std::string_view>{"1", "2", "3;4"}));
    EXPECT_EQ(f.table.SelectedIndices(), std::vector<int>{0});
}

TEST(ImportFile, HeaderOnlyClearsTheSelectionAndSelectsNothing) {
    ImportFixture f(3);
    f.table.SetSelected(1, true);
    // A header without records is a success with count 0, not the -7 of an empty file; the old
    // selection goes all the same.
    EXPECT_EQ(f.Import("A;B;C\r\n"), 0);
    EXPECT_EQ(f.msgs.LastText(), "0 Record(s) added");
    EXPECT_EQ(f.table.SelectedCount(), 0);
    EXPECT_EQ(f.table.RecordCount(), 3);
}

TEST(ImportFile, UnusableFilesLeaveTheTableAsItWas) {
    ImportFixture f(2);
    EXPECT_EQ(f.Import(""), -7);
    ASSERT_EQ(f.msgs.shown.size(), 2u);
    EXPECT_EQ(f.msgs.shown[0].text, "File " + f.path + " : Empty file!");
    EXPECT_EQ(f.msgs.shown[1].text, "0 Record(s) added");
    EXPECT_EQ(f.table.SortColumns()[0], 1);  // kept on a failed header
    EXPECT_EQ(f.table.SaveFormat(), 1);
    EXPECT_FALSE(f.table.Modified());

    // The list grows from call to call, so it is emptied before the second import is counted.
    f.msgs.shown.clear();
    std::string missing = (f.dir / "none.csv").string();
    EXPECT_EQ(ImportFile(f.table, missing, f.chars), -99);
    ASSERT_EQ(f.msgs.shown.size(), 1u);  // no count message
    EXPECT_EQ(f.msgs.shown[0].caption, "Error");
    EXPECT_TRUE(f.msgs.shown[0].text.starts_with(missing + "\n\n"));
    EXPECT_EQ(f.table.RecordCount(), 2);
}

}  // namespace
