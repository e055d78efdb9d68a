// Opening a file: header attributes, companion file, detected variant, result codes
// and their messages.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"
#include "engine/base/Strings.h"
#include "engine/table/LoadFile.h"
#include "engine/table/SaveFile.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// What one load leaves behind. It is filled in place by Load because the table is given the
// address of messages; a copy would leave its table pointing at the first object's messages.
struct Loaded {
    Table table;
    ScriptedMessages messages;
    int result = 0;
    HeaderDetails details;
};

// The messages are attached before the load, so whatever LoadFile reports while it fails is
// recorded too. The result is the column count on success and a negative code on failure.
void Load(Loaded& l, const std::string& path, FormatChars chars = {}) {
    l.table.SetMessages(&l.messages);
    l.result = LoadFile(l.table, path, chars, {}, &l.details);
}

// Each header field reads as name, width, sort key number and sort kind, split at the colon.
// Price:80:1:-3 is thus 80 wide and the first sort key, of kind 3, descending. Parts that are
// absent or not numbers, as in Plain and Cut:x:y, leave the defaults.
TEST(LoadFile, ExtraHeaderGivesWidthsSortStateAndVariantWithoutSorting) {
    TempDir dir;
    WriteBytes(
        dir / "e.csv",
        "Name:120;Price:80:1:-3;Town:5:2:4;Code:-40:3:12;Plain;Cut:x:y\r\nb;2;x;1;p;q\r\na;1;y;2;p;q\r\n");
    Loaded l;
    Load(l, (dir / "e.csv").string());
    ASSERT_EQ(l.result, 6);
    const Table& t = l.table;
    EXPECT_EQ(t.SaveFormat(), 1);
    EXPECT_EQ(t.ColumnAt(0).name, "Name");
    EXPECT_EQ(t.ColumnAt(0).width, 120);
    EXPECT_EQ(t.ColumnAt(1).width, 80);
    // Widths of 10 or less and negative ones leave the default.
    EXPECT_EQ(t.ColumnAt(2).width, t.DefaultColumnWidth("Town"));
    EXPECT_EQ(t.ColumnAt(3).width, t.DefaultColumnWidth("Code"));
    EXPECT_EQ(t.ColumnAt(5).name, "Cut");
    // Marks only widths that were taken over: Town's 5 and Code's -40 were present in the header
    // but refused, so they count as not given.
    EXPECT_EQ(l.details.widthFromFile, (std::vector<bool>{true, true, false, false, false, false}));
    // Slots are sort keys and values are column indexes. The key number in the header counts from
    // 1, so Town, column 2 with key 2, lands in slot 1.
    EXPECT_EQ(t.SortColumns(), (std::array<int, 3>{1, 2, 3}));
    // Kind 12 is out of range: key 3 keeps kind 1.
    EXPECT_EQ(t.SortKinds(), (std::array<int, 3>{3, 4, 1}));
    // The direction comes from the minus sign of Price's -3; the kind checked above is stored
    // without it.
    EXPECT_TRUE(t.SortDescending());
    // File order stays; row 0 is selected and focused; the table is ready and unmodified.
    EXPECT_EQ(t.RecordAt(0).Field(0), "b");
    EXPECT_TRUE(t.IsSelected(0));
    EXPECT_EQ(t.FocusedIndex(), 0);
    EXPECT_TRUE(t.TableReady());
    EXPECT_FALSE(t.Modified());
    EXPECT_TRUE(l.messages.shown.empty());
}

TEST(LoadFile, DetectedVariantAndNamesCutAtTheHeaderDelimiter) {
    struct Case {
        std::string header;
        int format;
        std::vector<std::string> names;
    };
    // A single colon anywhere in the header selects format 1, even with nothing after it, as in
    // Price:. The name ends at the first colon, so Na:me: gives Na. An empty name becomes one
    // space, and a delimiter at the end of the line adds no column.
    const std::vector<Case> cases = {
        {"Name;Town", 0, {"Name", "Town"}},   {"Name;Price:", 1, {"Name", "Price"}},
        {"Na:me:;Town", 1, {"Na", "Town"}},   {";Town;", 0, {" ", "Town"}},
        {"Name;Town  ", 0, {"Name", "Town"}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        WriteBytes(dir / "h.csv", c.header + "\n1;2\n");
        Loaded l;
        Load(l, (dir / "h.csv").string());
        ASSERT_EQ(l.result, static_cast<int>(c.names.size()));
        EXPECT_EQ(l.table.SaveFormat(), c.format);
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(l.table.ColumnAt(static_cast<int>(i)).name, c.names[i]);
    }
}

TEST(LoadFile, QuotedHeaderFieldsAreUnquotedBeforeTheAttributes) {
    TempDir dir;
    // Unquoting has to come first. The second field becomes 'x:30:1:2 once its doubled quote is
    // reduced, and only then do the colons give the name 'x, width 30, key 1 and kind 2. The first
    // field keeps its delimiter inside the name for the same reason.
    WriteBytes(dir / "q.csv", "'Na;me:90';'''x:30:1:2'\n1;2\n");
    Loaded l;
    FormatChars chars;
    chars.quote = '\'';
    Load(l, (dir / "q.csv").string(), chars);
    ASSERT_EQ(l.result, 2);
    EXPECT_EQ(l.table.ColumnAt(0).name, "Na;me");
    EXPECT_EQ(l.table.ColumnAt(0).width, 90);
    EXPECT_EQ(l.table.ColumnAt(1).name, "'x");
    EXPECT_EQ(l.table.SortColumns()[0], 1);
    EXPECT_EQ(l.table.SortKinds()[0], 2);
}

TEST(LoadFile, CompanionFileOverridesHeaderAttributesAndIsFoundWithoutRegardToCase) {
    TempDir dir;
    WriteBytes(dir / "orders.csv", "Id:300:1:3;Item:15;Qty\n1;nut;4\n2;bolt;9\n");
    // The first line holds one width per column, the second one key:kind pair per column. Column 0
    // has an empty pair and so no sort key, although the header made it key 1; column 1 is key 2
    // of kind 7, and column 2 is key 1 of kind 5.
    WriteBytes(dir / "orders.csv1", "50;9;70\r\r\n;2:-7;1:-5\r\r\n");
    Loaded l;
    Load(l, (dir / "orders.csv").string());
    ASSERT_EQ(l.result, 3);
    const Table& t = l.table;
    EXPECT_EQ(t.SaveFormat(), 2);
    EXPECT_EQ(t.ColumnAt(0).name, "Id");
    EXPECT_EQ(t.ColumnAt(0).width, 50);
    // The header's 15 would be wide enough by itself, yet it is not used as a fallback: a refused
    // companion width gives the default.
    EXPECT_EQ(t.ColumnAt(1).width, t.DefaultColumnWidth("Item"));  // 9 is not above 10
    EXPECT_EQ(t.ColumnAt(2).width, 70);
    // The third key is unused: its column is -1 and its kind stays 1.
    EXPECT_EQ(t.SortColumns(), (std::array<int, 3>{2, 1, -1}));
    EXPECT_EQ(t.SortKinds(), (std::array<int, 3>{5, 7, 1}));
    EXPECT_TRUE(t.SortDescending());
    EXPECT_EQ(l.details.widthFromFile, (std::vector<bool>{true, false, true}));
}

// The codes run from an empty path (-9) and no companion file (-1) through an empty one (1) and
// one with widths only (2) to both lines read (0).
TEST(ReadCompanionFile, ResultCodes) {
    TempDir dir;
    std::string csv = (dir / "c.csv").string();
    CompanionState s;
    EXPECT_EQ(ReadCompanionFile("", FormatChars{}, 2, s), -9);
    EXPECT_EQ(ReadCompanionFile(csv, FormatChars{}, 2, s), -1);
    // The extension is in capitals here while the table's path has small letters, so the lookup
    // must ignore case to get past -1.
    WriteBytes(dir / "c.CSV1", "");
    EXPECT_EQ(ReadCompanionFile(csv, FormatChars{}, 2, s), 1);
    WriteBytes(dir / "c.CSV1", "20;30\n");
    // A fresh state for each read, so values left by an earlier one cannot make the checks pass.
    CompanionState one;
    EXPECT_EQ(ReadCompanionFile(csv, FormatChars{}, 2, one), 2);
    EXPECT_EQ(one.widths, (std::vector<int16_t>{20, 30}));
    WriteBytes(dir / "c.CSV1", " 20;30;40\r\n3:2;\r\n");
    CompanionState two;
    EXPECT_EQ(ReadCompanionFile(csv, FormatChars{}, 2, two), 0);
    // Only two columns were asked for, so the third width, 40, is dropped. The space before 20
    // does no harm.
    EXPECT_EQ(two.widths, (std::vector<int16_t>{20, 30}));
    // The pair 3:2 stands in column 0, so slot 2 gets column 0 and kind 2, while the other two
    // slots keep -1 and kind 1.
    EXPECT_EQ(two.sortColumns, (std::array<int, 3>{-1, -1, 0}));
    EXPECT_EQ(two.sortKinds, (std::array<int, 3>{1, 1, 2}));
}

TEST(LoadFile, FailuresShowTheirMessageAndReturnTheirCode) {
    TempDir dir;
    std::string many;
    // Builds c0 to c250, which is 251 names and one more than the limit.
    for (int i = 0; i < 251; ++i) many += (i ? ";c" : "c") + std::to_string(i);
    WriteBytes(dir / "empty.csv", "");
    WriteBytes(dir / "many.csv", many + "\n1\n");
    WriteBytes(dir / "nocols.csv", "\nx;y\n");
    // A named pipe with no writer would block the open; /dev/zero never ends.
    const std::string fifo = (dir / "pipe.csv").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string notAFile =
        "\n\nThis is not a regular file (a pipe, a device or a socket): only files can be opened.";
    struct Case {
        std::string path;
        int result;
        std::string text;
    };
    std::string missing = (dir / "missing.csv").string();
    // Paths that cannot be opened or are not regular files share the code -99 and differ only in
    // the text after the path. Files that open but hold no usable header have codes of their own:
    // -7 for no bytes, -3 for too many columns and -4 for an empty first line.
    const std::vector<Case> cases = {
        {missing, -99, missing + "\n\nNo such file or directory"},
        {dir.path().string(), -99, dir.path().string() + "\n\nIs a directory"},
        {(dir / "empty.csv").string(), -7, "File " + (dir / "empty.csv").string() + " : Empty file!"},
        {(dir / "many.csv").string(), -3,
         (dir / "many.csv").string() + "  :  Too many columns! (251, max. 250)"},
        {(dir / "nocols.csv").string(), -4, "No columns defined!"},
        {fifo, -99, fifo + notAFile},
        {"/dev/zero", -99, "/dev/zero" + notAFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // A new table and message list for each path, so exactly one message must come from this
        // load.
        Loaded l;
        Load(l, c.path);
        EXPECT_EQ(l.result, c.result);
        ASSERT_EQ(l.messages.shown.size(), 1u);
        EXPECT_EQ(l.messages.shown[0].text, c.text);
        EXPECT_EQ(l.messages.shown[0].caption, "Error");
        EXPECT_EQ(l.messages.shown[0].icon, MsgIcon::Warning);
        EXPECT_FALSE(l.table.TableReady());
        EXPECT_EQ(l.table.RecordCount(), 0);
    }
}

TEST(LoadFile, PermissionDeniedIsReported) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    TempDir dir;
    // Written before the permissions are taken away, since the write would be refused afterwards.
    WriteBytes(dir / "locked.csv", "A\n1\n");
    ::chmod((dir / "locked.csv").c_str(), 0);
    Loaded l;
    Load(l, (dir / "locked.csv").string());
    EXPECT_EQ(l.result, -99);
    ASSERT_EQ(l.messages.shown.size(), 1u);
    EXPECT_EQ(l.messages.shown[0].text, (dir / "locked.csv").string() + "\n\nPermission denied");
}

TEST(LoadFile, AtMostTwoHundredFiftyColumnsAndLongNamesCutTo255) {
    TempDir dir;
    std::string header;
    for (int i = 0; i < 250; ++i) header += (i ? ";c" : "c") + std::to_string(i);
    std::string longName(300, 'n');
    // Puts 300 letters in place of the two characters of c0, leaving the count at exactly 250, the
    // most that is accepted.
    header.replace(0, 2, longName);
    WriteBytes(dir / "w.csv", header + "\n1\n");
    Loaded l;
    Load(l, (dir / "w.csv").string());
    ASSERT_EQ(l.result, 250);
    // A name that is too long is only a warning: the load still succeeds with all its columns.
    ASSERT_EQ(l.messages.shown.size(), 1u);
    EXPECT_EQ(l.messages.shown[0].text, "Column 1 header too long. Truncated!\n\n" + longName);
    EXPECT_EQ(l.table.ColumnAt(0).name.size(), 255u);
    // ColumnName returns one byte less than the stored name, 254 of 255.
    EXPECT_EQ(l.table.ColumnName(0).size(), 254u);
    // The line holds just one field, and the record is padded to the column count.
    EXPECT_EQ(l.table.RecordAt(0).size(), 250u);
}

TEST(LoadFile, AHugeHeaderNameIsShownOnlyInPart) {
    // The message shows the name's beginning; a character cut by the limit is left out whole.
    const std::string euro = "\xE2\x82\xAC";
    struct Case {
        std::string name;
        std::string shown;
    };
    const std::string big(size_t{8} << 20, 'n');
    // The euro sign takes three bytes and starts on the last byte that may be shown, so it would
    // be split there; the shown text therefore ends one byte before the limit.
    const std::string cutInEuro = std::string(kShownTextBytes - 1, 'a') + euro + std::string(1000, 'b');
    // Here the three bytes end exactly at the limit, so the character stays.
    const std::string endsOnEuro = std::string(kShownTextBytes - 3, 'a') + euro + std::string(1000, 'b');
    const Case cases[] = {
        {big, big.substr(0, kShownTextBytes)},
        {cutInEuro, cutInEuro.substr(0, kShownTextBytes - 1)},
        {endsOnEuro, endsOnEuro.substr(0, kShownTextBytes)},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteBytes(dir / "h.csv", c.name + ";B\n1;2\n");
        Loaded l;
        Load(l, (dir / "h.csv").string());
        ASSERT_EQ(l.result, 2);
        ASSERT_EQ(l.messages.shown.size(), 1u);
        EXPECT_EQ(l.messages.shown[0].text, "Column 1 header too long. Truncated!\n\n" + c.shown);
        // The stored name is cut at 255 bytes, independently of how much the message shows.
        EXPECT_EQ(l.table.ColumnAt(0).name, c.name.substr(0, 255));
    }
}

}  // namespace

TEST(LoadFile, ExplicitFormatWithAndWithoutHeaderLine) {
    struct Case {
        const char* what;
        std::string bytes;
        FormatChars chars;
        std::string encoding;
        bool headerLine;
        std::vector<std::string> names;
        std::vector<std::vector<std::string>> records;
        // Compared with the table's encoding right after the load. UTF-16 is converted, so it
        // reads UTF-8 here and bom records the form to save in; Windows-1252 stays as it is, with
        // the file's bytes unchanged in the fields.
        std::string savedEncoding;
        ByteOrderMark bom;
        std::string saved;  // the bytes of an unedited save; empty: not checked
    };
    // The UTF-16 texts contain zero bytes, so their lengths are passed explicitly: 20 bytes
    // loaded, 22 saved with the mark. In \0001 the escape takes three octal digits and the 1 is a
    // character of its own; \01 would be a single byte.
    const std::vector<Case> cases = {
        {"no header: the first line is a record and the save adds the rules' header",
         "a,\"x,y\"\nb,2\n",
         {',', ':', '"'},
         "",
         false,
         {"Column 1", "Column 2"},
         {{"a", "x,y"}, {"b", "2"}},
         "UTF-8",
         ByteOrderMark::None,
         "Column 1,Column 2\na,\"x,y\"\nb,2\n"},
        {"no header, a short first line sets the column count",
         "1;2\n3;4;5\n",
         {';', ':', 0},
         "",
         false,
         {"Column 1", "Column 2"},
         {{"1", "2"}, {"3", "4;5"}},
         "UTF-8",
         ByteOrderMark::None,
         ""},
        {"the given characters win over what detection would take",
         "a;b,c\n1;2,3\n",
         {',', ':', 0},
         "",
         true,
         {"a;b", "c"},
         {{"1;2", "3"}},
         "UTF-8",
         ByteOrderMark::None,
         "a;b,c\n1;2,3\n"},
        {"UTF-16LE without a byte order mark is converted and saved with one",
         std::string("n\0;\0v\0\r\0\n\0\xE4\0;\0001\0\r\0\n\0", 20),
         {';', ':', 0},
         "UTF-16LE",
         true,
         {"n", "v"},
         {{"\xC3\xA4", "1"}},
         "UTF-8",
         ByteOrderMark::Utf16Le,
         std::string("\xFF\xFEn\0;\0v\0\r\0\n\0\xE4\0;\0001\0\r\0\n\0", 22)},
        {"UTF-16BE without a header line",
         std::string("\0x\0\t\0y\0\n", 8),
         {'\t', ':', 0},
         "UTF-16BE",
         false,
         {"Column 1", "Column 2"},
         {{"x", "y"}},
         "UTF-8",
         ByteOrderMark::Utf16Be,
         ""},
        {"Windows-1252 chosen for bytes that would pass as UTF-8",
         "k|v\n\xC3\xA4|1\n",
         {'|', ':', 0},
         "Windows-1252",
         true,
         {"k", "v"},
         {{"\xC3\xA4", "1"}},
         "Windows-1252",
         ByteOrderMark::None,
         "k|v\n\xC3\xA4|1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteBytes(dir / "f.csv", c.bytes);
        Loaded l;
        l.table.SetMessages(&l.messages);
        ReadOptions options;
        options.encoding = c.encoding;
        options.headerLine = c.headerLine;
        l.result = LoadFile(l.table, (dir / "f.csv").string(), c.chars, options);
        // Without a header line the count comes from the first record, so 3;4;5 under 1;2 is read
        // into two columns as 3 and 4;5.
        ASSERT_EQ(l.result, static_cast<int>(c.names.size()));
        const Table& t = l.table;
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(t.ColumnAt(static_cast<int>(i)).name, c.names[i]);
        ASSERT_EQ(t.RecordCount(), static_cast<int>(c.records.size()));
        for (size_t r = 0; r < c.records.size(); ++r)
            for (size_t f = 0; f < c.records[r].size(); ++f)
                EXPECT_EQ(t.RecordAt(static_cast<int>(r)).Field(static_cast<int>(f)), c.records[r][f]);
        EXPECT_EQ(t.fileFormat.encoding, c.savedEncoding);
        EXPECT_EQ(t.fileFormat.bom, c.bom);
        EXPECT_EQ(t.fileFormat.chars.delimiter, c.chars.delimiter);
        EXPECT_FALSE(t.Modified());
        EXPECT_TRUE(l.messages.shown.empty());
        if (!c.saved.empty()) {
            // Saves over the file just loaded, with the characters and format the load stored in
            // the table, so a wrong value there shows up in the bytes.
            ASSERT_EQ(SaveFile(l.table, (dir / "f.csv").string(), t.fileFormat.chars, t.SaveFormat()), 0);
            EXPECT_EQ(ReadBytes(dir / "f.csv"), c.saved);
        }
    }
}
