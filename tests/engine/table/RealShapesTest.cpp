// Files shaped like the ones others write: each opens with its own format, gives
// the right records and comes back byte for byte from a save without edits.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/table/LoadFile.h"
#include "engine/table/SaveFile.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Encodes text as UTF-16 with the byte order mark in front, so a caller that wants it unmarked has
// to cut off two bytes. Units are copied one by one, and surrogate pairs need no special care.
// U+00E9 becomes E9 00 in little endian and 00 E9 in big endian.
std::string Utf16(std::u16string_view text, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : text) {
        char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        // Bytes go in one at a time because ASCII characters have a zero high byte, at which
        // appending a C string would stop.
        out.push_back(bigEndian ? hi : lo);
        out.push_back(bigEndian ? lo : hi);
    }
    return out;
}

// One header line and 40 records, each ended by a CR with no LF anywhere, so a reader that waits
// for LF would see a single line.
std::string LoneCrFile() {
    std::string s = "name,value\r";
    for (int i = 1; i <= 40; ++i) {
        // The longest line, "item40,40" with its CR, takes 10 characters and a terminating zero,
        // well within the 32 bytes.
        char line[32];
        std::snprintf(line, sizeof line, "item%02d,%d\r", i, i);
        s += line;
    }
    return s;
}

// Header names first, then the records, as texts.
Rows TableRows(const Table& t) {
    // Starts with one empty row for the names, so record i of the table stands at index i + 1 of
    // the result.
    Rows rows(1);
    for (int p = 0; p < t.ColumnCount(); ++p) rows[0].push_back(t.ColumnName(p));
    for (const Record& r : t.Records()) {
        rows.emplace_back();
        // Goes by the record's own size, not the column count, so a record stored with too few
        // fields shows up as a shorter row. The short-row shapes pass because "4,5" under three
        // columns loads as "4", "5" and an empty text.
        for (size_t f = 0; f < r.size(); ++f) rows.back().emplace_back(r.Field(f));
    }
    return rows;
}

// One input file together with what a load with detection has to report about it. The shapes are
// filled in by position, so a new member belongs at the end with a default, or each entry must
// change.
struct Shape {
    const char* name;
    std::string bytes;
    // A quote of 0 means that the file is read without a quote character, and quotes in it stay
    // part of the text.
    char delimiter, quote;
    // The UTF-16 shapes say "UTF-8" here too, since their fields are handed out as UTF-8; what the
    // file itself used shows in bom.
    const char* encoding;
    ByteOrderMark bom;
    // Line breaks inside quoted fields don't count towards this. The mixed shape has two CRLF and
    // two LF ends and is expected to report CrLf.
    LineEnd lineEnd;
    bool finalLineEnd;
    Rows rows;  // empty: only the count below is checked
    // Records without the header line; -1 skips the check. The lone CR shape uses it, 41 lines
    // giving 40 records, to avoid spelling out its rows.
    int records = -1;
};

const std::vector<Shape>& Shapes() {
    // Built once, on the first call. In the byte literals a hex escape runs on through each
    // following hex digit, so a text such as "b\xe9" followed by "b" must be split into two
    // literals. Literals also end at their first zero byte, which is why the UTF-16 contents come
    // from Utf16.
    static const std::vector<Shape> shapes = {
        {"comma and quotes",
         "id,name,note\n1,\"Smith, John\",\"said \"\"hi\"\"\"\n2,Ann,plain\n",
         ',',
         '"',
         "UTF-8",
         ByteOrderMark::None,
         LineEnd::Lf,
         true,
         {{"id", "name", "note"}, {"1", "Smith, John", "said \"hi\""}, {"2", "Ann", "plain"}}},
        {"tab",
         "a\tb\tc\r\n1\t2\t3\r\n4\t5\t6\r\n",
         '\t',
         '"',
         "UTF-8",
         ByteOrderMark::None,
         LineEnd::CrLf,
         true,
         {{"a", "b", "c"}, {"1", "2", "3"}, {"4", "5", "6"}}},
        {"pipe, no final line end",
         "x|y\n1|2\n3|4",
         '|',
         '"',
         "UTF-8",
         ByteOrderMark::None,
         LineEnd::Lf,
         false,
         {{"x", "y"}, {"1", "2"}, {"3", "4"}}},
        {"UTF-8 byte order mark",
         "\xEF\xBB\xBFperiod,value\n2020,1\n",
         ',',
         '"',
         "UTF-8",
         ByteOrderMark::Utf8,
         LineEnd::Lf,
         true,
         {{"period", "value"}, {"2020", "1"}}},
        {"UTF-16LE",
         Utf16(u"name,city\r\nJos\u00e9,Z\u00fcrich\r\n\"a,b\",\u20ac\r\n", false),
         ',',
         '"',
         "UTF-8",
         ByteOrderMark::Utf16Le,
         LineEnd::CrLf,
         true,
         {{"name", "city"}, {"Jos\xc3\xa9", "Z\xc3\xbcrich"}, {"a,b", "\xe2\x82\xac"}}},
        {"UTF-16BE",
         Utf16(u"k\tv\n\u00e4\t1\n", true),
         '\t',
         '"',
         "UTF-8",
         ByteOrderMark::Utf16Be,
         LineEnd::Lf,
         true,
         {{"k", "v"}, {"\xc3\xa4", "1"}}},
        {"comma, rows that leave out their empty trailing fields",
         "Name,City,Phone\nAnna,Porto\nBruno,Graz,555\nCarla,Lima\n",
         ',',
         '"',
         "UTF-8",
         ByteOrderMark::None,
         LineEnd::Lf,
         true,
         {{"Name", "City", "Phone"}, {"Anna", "Porto", ""}, {"Bruno", "Graz", "555"}, {"Carla", "Lima", ""}}},
        {"lone CR", LoneCrFile(), ',', '"', "UTF-8", ByteOrderMark::None, LineEnd::Cr, true, {}, 40},
        {"mixed line ends",
         "a;b\r\n1;2\n3;4\r\n5;6\n",
         ';',
         0,
         "UTF-8",
         ByteOrderMark::None,
         LineEnd::CrLf,
         true,
         {{"a", "b"}, {"1", "2"}, {"3", "4"}, {"5", "6"}}},
        {"quoted line breaks",
         "id,text\n1,\"line one\nline two\"\n2,\"x\r\ny\"\n3,z\n",
         ',',
         '"',
         "UTF-8",
         ByteOrderMark::None,
         LineEnd::Lf,
         true,
         {{"id", "text"}, {"1", "line one\nline two"}, {"2", "x\r\ny"}, {"3", "z"}}},
        {"semicolons with a quoted line break, read with the quote the set characters lack",
         "name;note;n\nAnn;\"two\nlines\";1\nBo;plain;2\nCy;\"said \"\"hi\"\"\";3\nDi;y;4\n",
         ';',
         '"',
         "UTF-8",
         ByteOrderMark::None,
         LineEnd::Lf,
         true,
         {{"name", "note", "n"},
          {"Ann", "two\nlines", "1"},
          {"Bo", "plain", "2"},
          {"Cy", "said \"hi\"", "3"},
          {"Di", "y", "4"}}},
        {"semicolons with quoted fields on one line keep the set characters",
         "name;note\nAnn;\"x\"\nBo;y\n",
         ';',
         0,
         "UTF-8",
         ByteOrderMark::None,
         LineEnd::Lf,
         true,
         {{"name", "note"}, {"Ann", "\"x\""}, {"Bo", "y"}}},
        {"empty last fields",
         "id,name,note\r\n1,Jos\xc3\xa9,\r\n2,Zo\xc3\xab,\r\n3,Ann,\"said \"\"hi\"\", then "
         "left\"\r\n4,Bo,\r\n",
         ',',
         '"',
         "UTF-8",
         ByteOrderMark::None,
         LineEnd::CrLf,
         true,
         {{"id", "name", "note"},
          {"1", "Jos\xc3\xa9", ""},
          {"2", "Zo\xc3\xab", ""},
          {"3", "Ann", "said \"hi\", then left"},
          {"4", "Bo", ""}}},
        {"short rows",
         "a,b,c\n1,2,3\n4,5\n6,7,8\n",
         ',',
         '"',
         "UTF-8",
         ByteOrderMark::None,
         LineEnd::Lf,
         true,
         {{"a", "b", "c"}, {"1", "2", "3"}, {"4", "5", ""}, {"6", "7", "8"}}},
        {"trailing delimiter",
         "a;b;\n1;2;\n3;4;\n",
         ';',
         0,
         "UTF-8",
         ByteOrderMark::None,
         LineEnd::Lf,
         true,
         {{"a", "b"}, {"1", "2"}, {"3", "4"}}},
        {"one column stays one column",
         "name\nSmith, John\nDoe, Jane\nplain\n",
         ';',
         0,
         "UTF-8",
         ByteOrderMark::None,
         LineEnd::Lf,
         true,
         {{"name"}, {"Smith, John"}, {"Doe, Jane"}, {"plain"}}},
        {"delimiter named on a first line",
         "sep=;\r\nname;city\r\n\"Smith; John\";Paris\r\nAnn;\"Rome\"\r\n",
         ';',
         '"',
         "UTF-8",
         ByteOrderMark::None,
         LineEnd::CrLf,
         true,
         {{"name", "city"}, {"Smith; John", "Paris"}, {"Ann", "Rome"}}},
        {"named delimiter after a byte order mark, against what the lines suggest",
         "\xEF\xBB\xBFsep=|\nname|note\nx|a,b,c\ny|d,e,f\n",
         '|',
         0,
         "UTF-8",
         ByteOrderMark::Utf8,
         LineEnd::Lf,
         true,
         {{"name", "note"}, {"x", "a,b,c"}, {"y", "d,e,f"}}},
        {"Windows-1252",
         "name;ville\nb\xe9"
         "b\xe9;Paris\n",
         ';',
         0,
         "Windows-1252",
         ByteOrderMark::None,
         LineEnd::Lf,
         true,
         {{"name", "ville"},
          {"b\xe9"
           "b\xe9",
           "Paris"}}},
    };
    return shapes;
}

// Runs each shape through load, checks and save. The ASSERT lines leave the whole test, so a shape
// that fails to load also keeps the ones after it from running.
TEST(RealShapes, OpenWithTheirOwnFormatAndSaveUnchanged) {
    TempDir dir;
    for (const Shape& s : Shapes()) {
        SCOPED_TRACE(s.name);
        std::string in = (dir / "in.csv").string(), out = (dir / "out.csv").string();
        WriteBytes(in, s.bytes);
        // A new table for each shape, so no format or origin found for the previous file can carry
        // over into the checks.
        Table t;
        ScriptedMessages m;
        // Set before the load so that questions from both the load and the save are recorded; the
        // test wants none at all.
        t.SetMessages(&m);
        ReadOptions detect;
        detect.detect = true;
        // The load is given the default characters and returns the column count, so a result above
        // 0 means that a table was read.
        ASSERT_GT(LoadFile(t, in, FormatChars{}, detect), 0);
        const FileFormat& f = t.fileFormat;
        EXPECT_EQ(f.chars.delimiter, s.delimiter);
        EXPECT_EQ(f.chars.quote, s.quote);
        EXPECT_EQ(f.chars.headerDelimiter, ':');
        EXPECT_EQ(f.encoding, s.encoding);
        EXPECT_EQ(f.bom, s.bom);
        EXPECT_EQ(f.lineEnd, s.lineEnd);
        EXPECT_EQ(f.finalLineEnd, s.finalLineEnd);
        // The defaults are a semicolon and no quote. Detection counts as used exactly when the
        // result differs from them: the tab shape expects true, the mixed line ends shape false,
        // and semicolons with a double quote true again.
        EXPECT_EQ(t.origin.charsDetected, s.delimiter != ';' || s.quote != 0);
        if (!s.rows.empty()) {
            EXPECT_EQ(TableRows(t), s.rows);
        }
        if (s.records >= 0) {
            EXPECT_EQ(t.RecordCount(), s.records);
        }
        EXPECT_TRUE(m.shown.empty()) << m.LastText();
        // Saves with the characters and the variant that the load found. Other characters would
        // have each line written anew, and the bytes could then differ.
        ASSERT_EQ(SaveFile(t, out, f.chars, t.SaveFormat()), 0);
        // The source is the yardstick here, not the rows: needless quotes, short rows, trailing
        // delimiters and mixed line ends all have to survive.
        EXPECT_EQ(ReadBytes(out), s.bytes);
    }
}

// An edited record is written by the rules, in the file's own format and line
// ends; the others stay as they were. New records take the file's line end too.
TEST(RealShapes, EditedRecordsAreWrittenInTheFilesFormat) {
    TempDir dir;
    std::string in = (dir / "in.csv").string();
    // The last line has no line end, and two names have quotes that they don't need. Both details
    // must still be there after the edits below.
    WriteBytes(in, "id,name\n1,\"Smith\"\n2,Ann\n3,\"Lee\"");
    Table t;
    ReadOptions detect;
    detect.detect = true;
    ASSERT_EQ(LoadFile(t, in, FormatChars{}, detect), 2);
    // Record 1 is the line "2,Ann", as records count from 0 without the header. The comma in the
    // new text forces quotes in this file.
    t.SetField(1, 1, "Ann, Jr.");
    // Index 3 is one past the last record, so this appends. The former last line now needs a line
    // end, and the new last line goes without one.
    t.InsertRecord(3, std::vector<std::string_view>{"4", "two\nlines"});
    ASSERT_EQ(SaveFile(t, in, t.fileFormat.chars, t.SaveFormat()), 0);
    // "Smith" and "Lee" keep their quotes because their records weren't touched; just the edited
    // and the new record are composed afresh.
    EXPECT_EQ(ReadBytes(in), "id,name\n1,\"Smith\"\n2,\"Ann, Jr.\"\n3,\"Lee\"\n4,\"two\nlines\"");
    // Other characters for the whole table: every line by the rules.
    FormatChars semi;
    semi.quote = '\'';
    ASSERT_EQ(SaveFile(t, in, semi, t.SaveFormat()), 0);
    // Smith and Lee lose their quotes now, and "Ann, Jr." needs none because the comma no longer
    // delimits. The line break still calls for quoting, with the new quote character.
    EXPECT_EQ(ReadBytes(in), "id;name\n1;Smith\n2;Ann, Jr.\n3;Lee\n4;'two\nlines'");
}

// UTF-16 without a byte order mark reads as its text and is saved with the mark,
// which reads back the same.
TEST(RealShapes, Utf16WithoutItsMarkIsReadAsText) {
    TempDir dir;
    std::string in = (dir / "in.csv").string(), out = (dir / "out.csv").string();
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big endian" : "little endian");
        const std::string marked = Utf16(u"name;city\r\nJos\u00e9;Z\u00fcrich\r\n", bigEndian);
        // Cuts off the two bytes of the mark, leaving the bare UTF-16 text.
        WriteBytes(in, marked.substr(2));
        Table t;
        ReadOptions detect;
        detect.detect = true;
        ASSERT_EQ(LoadFile(t, in, FormatChars{}, detect), 2);
        // The format reports the mark although the file had none. This is what makes the save
        // below write one, so the output is compared with the marked text and not with the input.
        EXPECT_EQ(t.fileFormat.bom, bigEndian ? ByteOrderMark::Utf16Be : ByteOrderMark::Utf16Le);
        EXPECT_EQ(TableRows(t), (Rows{{"name", "city"}, {"Jos\xc3\xa9", "Z\xc3\xbcrich"}}));
        ASSERT_EQ(SaveFile(t, out, t.fileFormat.chars, t.SaveFormat()), 0);
        EXPECT_EQ(ReadBytes(out), marked);
    }
    // Plain 8-bit text is never taken for it.
    WriteBytes(in, "a;b\n1;2\n");
    // These 8 bytes would also divide evenly into 16-bit units, so an even length alone must not
    // make a file count as UTF-16.
    Table t;
    ReadOptions detect;
    detect.detect = true;
    ASSERT_EQ(LoadFile(t, in, FormatChars{}, detect), 2);
    EXPECT_EQ(t.fileFormat.bom, ByteOrderMark::None);
}

// A save with other characters names the new delimiter on the "sep=" line; a
// header that only starts like one is a header.
TEST(RealShapes, TheSeparatorLineFollowsTheDelimiter) {
    TempDir dir;
    std::string in = (dir / "in.csv").string();
    WriteBytes(in, "sep=;\nid;name\n1;\"a,b\"\n");
    Table t;
    ReadOptions detect;
    detect.detect = true;
    ASSERT_EQ(LoadFile(t, in, FormatChars{}, detect), 2);
    // Copies the characters found on loading and changes just the delimiter, so the quote
    // character stays. The field "a,b" depends on it once the comma delimits.
    FormatChars comma = t.fileFormat.chars;
    comma.delimiter = ',';
    ASSERT_EQ(SaveFile(t, in, comma, t.SaveFormat()), 0);
    EXPECT_EQ(ReadBytes(in), "sep=,\nid,name\n1,\"a,b\"\n");
    // Loads into the table that already holds the earlier content, so the checks after it also
    // need a load to replace what was there.
    ASSERT_EQ(LoadFile(t, in, FormatChars{}, detect), 2);
    EXPECT_EQ(t.RecordAt(0).Field(1), "a,b");

    // More than a single delimiter follows "sep=" here, so the line is read as a header with the
    // columns "sep=x" and "b".
    WriteBytes(in, "sep=x;b\n1;2\n3;4\n");
    ASSERT_EQ(LoadFile(t, in, FormatChars{}, detect), 2);
    EXPECT_EQ(t.ColumnName(0), "sep=x");
    // The previous file loaded into this table did open with such a line, so the load also has to
    // clear what it kept.
    EXPECT_TRUE(t.fileFormat.separatorLine.empty());
}

// The configured characters win whenever they read the file as a table of 2 or
// more columns; without detection they are taken as they are.
TEST(RealShapes, ConfiguredCharactersWinWhenTheyReadATable) {
    TempDir dir;
    std::string in = (dir / "in.csv").string();
    // Both delimiters give two columns: the semicolon splits the header into "a" and "b,c", the
    // comma into "a;b" and "c". The content alone can't settle it, so the configured character
    // decides.
    WriteBytes(in, "a;b,c\n1;2,3\n4;5,6\n");
    Table t;
    ReadOptions detect;
    detect.detect = true;
    ASSERT_EQ(LoadFile(t, in, FormatChars{}, detect), 2);
    EXPECT_FALSE(t.origin.charsDetected);
    FormatChars comma;
    comma.delimiter = ',';
    ASSERT_EQ(LoadFile(t, in, comma, detect), 2);
    EXPECT_EQ(t.RecordAt(0).Field(0), "1;2");
    // A comma file with the default characters and no detection: one column.
    WriteBytes(in, "a,b\n1,2\n");
    // No read options are passed, so the semicolon stays although it gives a single column. With
    // detection, a result of one column would let other characters be tried.
    ASSERT_EQ(LoadFile(t, in, FormatChars{}), 1);
    EXPECT_EQ(t.fileFormat.chars.delimiter, ';');
}

// The same records as Python's csv module with the file's own dialect.
TEST(RealShapes, SameRecordsAsPythonsCsvModule) {
    // Any result but 0, from a missing python3 or a shell that can't start, skips the test instead
    // of failing it.
    if (std::system("python3 -c 'import csv' > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    TempDir dir;
    struct File {
        std::string bytes;
        // The three parts are joined by '|', which may itself be the delimiter, so the split below
        // has to allow for that.
        const char* dialect;  // delimiter, quote ("" none), encoding for Python
    };
    const std::vector<File> files = {
        {"a,b,c\r\n1,\"x, y\",\"q \"\"z\"\"\"\r\n2,,last\r\n", ",|\"|utf-8"},
        {"a\tb\n1\t\"t\tab\"\n2\tplain\n", "\t|\"|utf-8"},
        {"a;b\n\"1;2\";\"multi\nline\"\n3;4\n", ";|\"|utf-8"},
        {"a|b|c\n1|2|3\n4|5|6\n", "|||utf-8"},
        {"\xEF\xBB\xBFname,v\n\xc3\xa9t\xc3\xa9,1\n", ",|\"|utf-8-sig"},
        {Utf16(u"name;v\r\n\"Z\u00fcrich;CH\";2\r\n", false), ";|\"|utf-16"},
        {Utf16(u"n,v\n\u00e4,\"1,5\"\n", true), ",|\"|utf-16"},
    };
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        std::string path = (dir / ("p" + std::to_string(i) + ".csv")).string();
        WriteBytes(path, files[i].bytes);
        std::string d = files[i].dialect;
        // The search starts at 1 to step over a delimiter that is itself '|'. For "|||utf-8" a is
        // 1 and b is 2, which gives the delimiter "|", an empty quote and the encoding "utf-8".
        size_t a = d.find('|', 1), b = d.find('|', a + 1);
        std::string delim = d.substr(0, a), quote = d.substr(a + 1, b - a - 1), enc = d.substr(b + 1);
        std::string script = (dir / "read.py").string();
        // Prints a line for each row with the fields as hex, so that blanks, tabs and line breaks
        // inside fields can't be confused with the layout. An empty field prints as "-". Opening
        // with newline='' leaves the line ends to the csv module.
        WriteBytes(script,
                   "import csv, sys\n"
                   "d, q, enc, path = sys.argv[1:5]\n"
                   "kw = {'delimiter': d}\n"
                   "kw.update({'quotechar': q} if q else {'quoting': csv.QUOTE_NONE})\n"
                   "with open(path, newline='', encoding=enc) as f:\n"
                   "    for row in csv.reader(f, **kw):\n"
                   "        print(' '.join(x.encode('utf-8').hex() or '-' for x in row))\n");
        // Single quotes keep the shell from acting on tabs, semicolons, pipes and double quotes,
        // and pass an empty quote as an argument of its own. A single quote as delimiter or quote
        // character would break the command.
        std::string cmd =
            "python3 '" + script + "' '" + delim + "' '" + quote + "' " + enc + " '" + path + "'";
        FILE* p = ::popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string python;
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) python.append(buf, n);
        // The output counts only if the script ended with status 0; an exception in Python, such
        // as a decoding error, makes it nonzero.
        ASSERT_EQ(::pclose(p), 0);

        Table t;
        ReadOptions detect;
        detect.detect = true;
        ASSERT_GT(LoadFile(t, path, FormatChars{}, detect), 0);
        std::string ours;
        static const char* hex = "0123456789abcdef";
        // Builds the same text as the script, header first, since Python returns the header as an
        // ordinary row. The record "2,,last" becomes "32 - 6c617374".
        for (const auto& row : TableRows(t)) {
            for (size_t k = 0; k < row.size(); ++k) {
                if (k) ours.push_back(' ');
                if (row[k].empty()) ours.push_back('-');
                // Read as unsigned so that bytes from 0x80 up give an index from 0 to 15; as a
                // negative char the shift would index before the table.
                for (unsigned char c : row[k]) {
                    ours.push_back(hex[c >> 4]);
                    ours.push_back(hex[c & 15]);
                }
            }
            ours.push_back('\n');
        }
        EXPECT_EQ(ours, python);
        std::string out = (dir / "out.csv").string();
        ASSERT_EQ(SaveFile(t, out, t.fileFormat.chars, t.SaveFormat()), 0);
        EXPECT_EQ(ReadBytes(out), files[i].bytes);
    }
}

}  // namespace
