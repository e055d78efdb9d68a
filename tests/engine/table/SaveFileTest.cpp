// Saving: the three variants, byte-exact round trips, crash safety, the questions
// asked before writing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "TestSupport.h"
#include "engine/table/LoadFile.h"
#include "engine/table/SafeFileWriter.h"
#include "engine/table/SaveFile.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// Name (120, no key) and Price (80, key 1 Numeric descending), two records.
void MakePriceTable(Table& t) {
    // The tests below spell out the bytes this table gives, so a change here changes their
    // expected texts too.
    t.CreateColumns({"Name", "Price"});
    t.SetColumnWidth(0, 120);
    t.SetColumnWidth(1, 80);
    // SetSorting takes the whole state, so each of the three calls changes one part and passes the
    // other two on as they stand. A column of -1 marks an unused key.
    t.SetSorting({{1, -1, -1}, t.SortKinds(), t.SortDescending()});
    t.SetSorting({t.SortColumns(), {3, 1, 1}, t.SortDescending()});
    t.SetSorting({t.SortColumns(), t.SortKinds(), true});
    // The records are not in the order of the sort key, which would put 2.10 first. The files
    // below still list pear before fig, so a save writes the list order and doesn't sort.
    t.InsertRecord(0, std::vector<std::string_view>{"pear", "0.90"});
    t.InsertRecord(1, std::vector<std::string_view>{"fig", "2.10"});
}

// The last argument picks the variant: 0 writes bare names, 1 puts widths and sorting into the
// header, and 2 writes bare names with a companion file beside it.
TEST(SaveFile, ThreeVariantsWriteHeaderRecordsAndCompanion) {
    TempDir dir;
    Table t;
    MakePriceTable(t);
    std::string path = (dir / "p.csv").string();
    ASSERT_EQ(SaveFile(t, path, FormatChars{}, 1), 0);
    // Price reads as width 80, key 1 and kind 3, with the minus sign for descending. Name has no
    // key and ends after its width.
    EXPECT_EQ(ReadBytes(path), "Name:120;Price:80:1:-3\r\npear;0.90\r\nfig;2.10\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "p.CSV1"));
    ASSERT_EQ(SaveFile(t, path, FormatChars{}, 0), 0);
    EXPECT_EQ(ReadBytes(path), "Name;Price\r\npear;0.90\r\nfig;2.10\r\n");
    ASSERT_EQ(SaveFile(t, path, FormatChars{}, 2), 0);
    EXPECT_EQ(ReadBytes(path), "Name;Price\r\npear;0.90\r\nfig;2.10\r\n");
    // The first line holds the widths and the second the sort entries, each with one place per
    // column. Name's place is empty, hence the leading semicolon. These lines end in two CRs and
    // an LF, unlike the table's.
    EXPECT_EQ(ReadBytes(dir / "p.CSV1"), "120;80\r\r\n;1:-3\r\r\n");
    // A successful save makes its variant the table's own and clears the modified mark.
    EXPECT_EQ(t.SaveFormat(), 2);
    EXPECT_FALSE(t.Modified());
    // Reopened, each variant comes back with its widths and sort state.
    Table back;
    ASSERT_EQ(LoadFile(back, path, FormatChars{}), 2);
    EXPECT_EQ(back.SaveFormat(), 2);
    EXPECT_EQ(back.ColumnAt(0).width, 120);
    EXPECT_EQ(back.SortColumns()[0], 1);
    // The kind comes back as plain 3, as the sign in the file is split off into the descending
    // flag.
    EXPECT_EQ(back.SortKinds()[0], 3);
    EXPECT_TRUE(back.SortDescending());
}

TEST(SaveFile, DraggedColumnOrderIsWrittenEverywhere) {
    TempDir dir;
    Table t;
    MakePriceTable(t);
    // Moves Price to the front after the sorting was set. The key has to follow the column, not
    // the position, in the header and in both companion lines.
    t.MoveColumn(1, 0);
    std::string path = (dir / "d.csv").string();
    ASSERT_EQ(SaveFile(t, path, FormatChars{}, 1), 0);
    EXPECT_EQ(ReadBytes(path), "Price:80:1:-3;Name:120\r\n0.90;pear\r\n2.10;fig\r\n");
    ASSERT_EQ(SaveFile(t, path, FormatChars{}, 2), 0);
    EXPECT_EQ(ReadBytes(dir / "d.CSV1"), "80;120\r\r\n1:-3;\r\r\n");
    Table back;
    ASSERT_EQ(LoadFile(back, path, FormatChars{}), 2);
    EXPECT_EQ(back.ColumnAt(0).name, "Price");
    // The reopened table takes its columns in file order, so the same key now names column 0
    // instead of 1.
    EXPECT_EQ(back.SortColumns()[0], 0);
}

TEST(SaveFile, CompanionKeepsTheSpellingOfAnExistingOne) {
    TempDir dir;
    Table t;
    MakePriceTable(t);
    // The name differs from the usual CSV1 in case alone. Where the file system tells case apart,
    // writing the usual spelling would leave two companions side by side, one of them stale.
    WriteBytes(dir / "k.csv1", "old\n");
    ASSERT_EQ(SaveFile(t, (dir / "k.csv").string(), FormatChars{}, 2), 0);
    EXPECT_EQ(ReadBytes(dir / "k.csv1"), "120;80\r\r\n;1:-3\r\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "k.CSV1"));
}

// Loading a file the engine wrote and saving it again gives the same bytes, with
// any byte value in the fields.
TEST(SaveFile, RoundTripsAreByteExact) {
    // A CR in a text reads back only inside quotes: without a quote character it ends the line.
    std::string odd = std::string("caf\xe9 \x80\xff", 7) + std::string(1, '\0') + "nul";
    // A quote of 0 stands for none; the fields are then kept free of delimiters and CRs, which
    // could not be read back.
    struct Case {
        char quote;
        int format;
    };
    TempDir dir;
    for (Case c : {Case{0, 0}, Case{0, 1}, Case{0, 2}, Case{'\'', 0}, Case{'\'', 1}, Case{'"', 2}}) {
        // The quote is shown as a number, since 0 would put a zero byte into the trace text.
        SCOPED_TRACE(std::to_string(int(c.quote)) + "/" + std::to_string(c.format));
        FormatChars chars;
        chars.quote = c.quote;
        Table t;
        t.CreateColumns({"K\xf6ln", c.quote ? "we;ird" : "plain", "Last"});
        t.SetColumnWidth(1, 77);
        // Two sort levels, the last column before the first, so the order of the levels has to
        // survive as well as the keys themselves.
        t.SetSorting({{2, 0, -1}, t.SortKinds(), t.SortDescending()});
        t.SetSorting({t.SortColumns(), {8, 2, 1}, t.SortDescending()});
        for (int i = 0; i < 40; ++i) {
            std::string a = odd + (c.quote ? "\rcr" : "") + std::to_string(i);
            // With a quote character the text contains the delimiter and single quotes. Under the
            // quote ' these must be doubled, while under " they are ordinary text.
            std::string b = c.quote ? "x;'y'" + std::to_string(i) : "b" + std::to_string(i);
            // Each fifth record, beginning with the first, ends in an empty field, so lines with
            // nothing after the last delimiter are covered too.
            std::string last = i % 5 == 0 ? std::string() : "end" + std::to_string(i);
            t.InsertRecord(i, std::vector<std::string_view>{a, b, last});
        }
        std::string p1 = (dir / "one.csv").string(), p2 = (dir / "two.csv").string();
        ASSERT_EQ(SaveFile(t, p1, chars, c.format), 0);
        Table back;
        ASSERT_EQ(LoadFile(back, p1, chars), 3);
        ASSERT_EQ(back.RecordCount(), t.RecordCount());
        for (int i = 0; i < t.RecordCount(); ++i)
            for (size_t f = 0; f < 3; ++f) ASSERT_EQ(back.RecordAt(i).Field(f), t.RecordAt(i).Field(f));
        EXPECT_EQ(back.ColumnName(0), t.ColumnName(0));
        EXPECT_EQ(back.ColumnName(1), t.ColumnName(1));
        // Saves in the variant the load recognised, not in c.format, so a wrongly recognised
        // variant shows up in the comparisons below.
        ASSERT_EQ(SaveFile(back, p2, chars, back.SaveFormat()), 0);
        EXPECT_EQ(back.SaveFormat(), c.format);
        EXPECT_EQ(ReadBytes(p2), ReadBytes(p1));
        if (c.format == 2) {
            EXPECT_EQ(ReadBytes(dir / "two.CSV1"), ReadBytes(dir / "one.CSV1"));
        }
        // Takes the companions away so that the next case, which uses the same file names, doesn't
        // open its file beside one from this case. Removing a file that isn't there is no error.
        std::filesystem::remove(dir / "one.CSV1");
        std::filesystem::remove(dir / "two.CSV1");
    }
}

TEST(SaveFile, EmptyNamesUnderABlankDelimiterKeepTheirColumns) {
    // An empty name is held as one blank, which must not split the header line or
    // the header field, wherever the column stands.
    struct Case {
        const char* file;
        FormatChars chars;
        int columns;
    };
    // With a blank delimiter " B" is an empty name and B, and "A  B" has an empty name in the
    // middle. "A  " counts two columns, as the last delimiter adds none. In the second group the
    // blank separates a name from its details, so " x" is an empty name too.
    const Case cases[] = {
        {" B\n1 2\n", {' ', ':', 0}, 2},     {"A  B\n1  2\n", {' ', ':', 0}, 3},
        {"A  \n1 2\n", {' ', ':', 0}, 2},    {":\n1\n", {' ', ':', 0}, 1},
        {"A;;B\n1;2;3\n", {';', ' ', 0}, 3}, {"A; x;B\n1;2;3\n", {';', ' ', '\''}, 3},
    };
    TempDir dir;
    for (const Case& c : cases) {
        for (int format : {0, 1, 2}) {
            SCOPED_TRACE(std::string(c.file) + " / " + std::to_string(format));
            WriteBytes(dir / "s.csv", c.file);
            Table t;
            ScriptedMessages m;
            t.SetMessages(&m);
            ASSERT_EQ(LoadFile(t, (dir / "s.csv").string(), c.chars), c.columns);
            // Sorting by the last column makes variant 1 write key and kind into its header field,
            // next to a name that may be empty.
            t.SetSorting(SortingState{{c.columns - 1, -1, -1}, {3, 1, 1}, true});
            ASSERT_EQ(SaveFile(t, (dir / "out.csv").string(), c.chars, format), 0);
            EXPECT_TRUE(m.shown.empty()) << m.LastText();  // no delimiter question
            Table back;
            ASSERT_EQ(LoadFile(back, (dir / "out.csv").string(), c.chars), c.columns);
            for (int p = 0; p < c.columns; ++p) EXPECT_EQ(back.ColumnName(p), t.ColumnName(p));
            EXPECT_EQ(back.SaveFormat(), format);
            // Variant 0 stores no sort state, so there is nothing to compare for it.
            if (format != 0) {
                EXPECT_EQ(back.Sorting(), t.Sorting());
            }
            std::filesystem::remove(dir / "out.CSV1");
        }
    }
}

TEST(SaveFile, QuotedHeaderFieldsReopenAsTheSameColumns) {
    TempDir dir;
    FormatChars chars;
    chars.quote = '\'';
    Table t;
    t.CreateColumns({"a;b", "'start", "ok"});
    t.SetColumnWidth(0, 60);
    t.InsertRecord(0, std::vector<std::string_view>{"1", "2", "3"});
    std::string path = (dir / "q.csv").string();
    ASSERT_EQ(SaveFile(t, path, chars, 1), 0);
    // Quotes enclose the whole header field, width included. 'start:62 begins with the quote
    // character, so it is enclosed and its own quote doubled, giving three in a row. The widths 62
    // and 34 are not set here but come from the table, so other default widths would change this
    // text.
    EXPECT_EQ(ReadBytes(path), "'a;b:60';'''start:62';ok:34\r\n1;2;3\r\n");
    Table back;
    ASSERT_EQ(LoadFile(back, path, chars), 3);
    EXPECT_EQ(back.ColumnAt(0).name, "a;b");
    EXPECT_EQ(back.ColumnAt(0).width, 60);
    EXPECT_EQ(back.ColumnAt(1).name, "'start");
    EXPECT_EQ(back.RecordAt(0).Field(2), "3");
}

TEST(SaveFile, WithoutQuoteADelimiterInATextAsksFirst) {
    TempDir dir;
    std::string path = (dir / "s.csv").string();
    WriteBytes(path, "old");
    Table t;
    ScriptedMessages m;
    t.SetMessages(&m);
    t.CreateColumns({"A", "B;C"});
    t.InsertRecord(0, std::vector<std::string_view>{"1", "2"});
    t.InsertRecord(1, std::vector<std::string_view>{"3;4", "5;6"});
    // Marked so that the checks can tell a refused save, which leaves the mark, from one that
    // cleared it.
    t.MarkModified();
    // The default answer is No: nothing is written.
    EXPECT_EQ(SaveFile(t, path, FormatChars{}, 0), -1);
    // The three fields are the name "B;C" and both texts of the second record. The header counts
    // as row 0 and columns count from 1, so the first one is row 0, column 2.
    ASSERT_EQ(m.shown.size(), 1u);
    EXPECT_EQ(m.shown[0].text,
              "WARNING! 3 field(s) contain the data delimiter and no quote character is set (first: row 0, "
              "column 2).\n"
              "The file will read back with shifted fields.\n\nSave anyway?");
    EXPECT_EQ(m.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(m.shown[0].defaultButton, MsgAnswer::No);
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_TRUE(t.Modified());
    m.Queue(MsgAnswer::Yes);
    EXPECT_EQ(SaveFile(t, path, FormatChars{}, 0), 0);
    // After a Yes the texts go out as they are, and the two columns now look like three or four.
    EXPECT_EQ(ReadBytes(path), "A;B;C\r\n1;2\r\n3;4;5;6\r\n");
    // With a quote character nothing is asked.
    FormatChars quoted;
    quoted.quote = '"';
    EXPECT_EQ(SaveFile(t, path, quoted, 0), 0);
    // Still the two questions from the saves before; the save with a quote character added none.
    EXPECT_EQ(m.shown.size(), 2u);
}

// Counts the direct entries of a folder, names with a leading dot included, so a forgotten
// temporary file shows up.
size_t EntryCount(const std::filesystem::path& dir) {
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(dir); it != std::filesystem::directory_iterator();
         ++it)
        ++n;
    return n;
}

TEST(SaveFile, AFailedWriteLeavesTheOldFileAndReports) {
    TempDir dir;
    std::string path = (dir / "f.csv").string();
    WriteBytes(path, "A\r\nold\r\n");
    Table t;
    ScriptedMessages m;
    t.SetMessages(&m);
    t.CreateColumns({"A"});
    // 64 records of 64 KiB make 4 MiB, against a limit of 1 MiB, so the write fails after part of
    // the data is out.
    std::string big(1 << 16, 'x');
    for (int i = 0; i < 64; ++i) t.InsertRecord(i, std::vector<std::string_view>{big});
    t.MarkModified();
    // A file-size limit makes the write fail part way, even for root.
    struct rlimit old;
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Starts from the old limits and lowers the soft one alone. With the hard limit untouched, a
    // process without root rights may raise it again afterwards.
    struct rlimit small = old;
    small.rlim_cur = 1 << 20;
    // By default this signal ends the process. Ignored, it lets the write return an error, whose
    // text is the "File too large" expected below.
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    int result = SaveFile(t, path, FormatChars{}, 0);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
    // A failed save gives -99, unlike the -1 of a save the user declined. Limit and signal handler
    // are put back before this check.
    EXPECT_EQ(result, -99);
    ASSERT_EQ(m.shown.size(), 1u);
    EXPECT_EQ(m.shown[0].text, path + "\n\nFile too large");
    EXPECT_EQ(m.shown[0].caption, "Error");
    EXPECT_EQ(ReadBytes(path), "A\r\nold\r\n");
    EXPECT_TRUE(t.Modified());
    EXPECT_EQ(EntryCount(dir.path()), 1u);  // no temporary file left

    // A folder that does not exist.
    std::string nowhere = (dir / "no" / "f.csv").string();
    EXPECT_EQ(SaveFile(t, nowhere, FormatChars{}, 0), -99);
    EXPECT_EQ(m.LastText(), nowhere + "\n\nNo such file or directory");
}

TEST(SaveFile, AnUnwritableFolderLeavesTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into every folder";
    TempDir dir;
    std::string path = (dir / "f.csv").string();
    WriteBytes(path, "A\nold\n");
    ::chmod(dir.path().c_str(), 0555);
    Table t;
    ScriptedMessages m;
    t.SetMessages(&m);
    t.CreateColumns({"A"});
    // The file itself may still be written, but the folder admits no new entries, so the save
    // can't create its temporary file and stops before touching the old content.
    EXPECT_EQ(SaveFile(t, path, FormatChars{}, 0), -99);
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(m.LastText(), path + "\n\nPermission denied");
    EXPECT_EQ(ReadBytes(path), "A\nold\n");
}

TEST(SaveFile, ReplacementKeepsPermissionsAndSymbolicLinks) {
    TempDir dir;
    std::string path = (dir / "m.csv").string();
    WriteBytes(path, "A\n");
    // Every mode bit, setuid and setgid included, under an owner of its own where we may give one.
    uid_t uid = ::geteuid() == 0 ? 4321 : ::geteuid();
    gid_t gid = ::geteuid() == 0 ? 4321 : ::getegid();
    ASSERT_EQ(::chown(path.c_str(), uid, gid), 0);
    // Set after the chown, because changing the owner can clear the setuid and setgid bits.
    ASSERT_EQ(::chmod(path.c_str(), 06751), 0);
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::create_symlink(path, dir / "link.csv");
    // A relative target counts from the link's own folder, not the working directory; chain.csv
    // adds a second link to follow on top of that.
    std::filesystem::create_symlink("../m.csv", dir / "sub" / "rel.csv");
    std::filesystem::create_symlink("rel.csv", dir / "sub" / "chain.csv");
    // Points to a file that doesn't exist yet, in a folder made on the next line. The save has to
    // create the target and leave the link in place.
    std::filesystem::create_symlink("new/d.csv", dir / "dangling.csv");
    std::filesystem::create_directory(dir / "new");
    struct Case {
        std::string saved;   // the path the document has
        std::string target;  // the regular file that gets the content
    };
    const Case cases[] = {
        {path, path},
        {(dir / "link.csv").string(), path},
        {(dir / "sub" / "rel.csv").string(), path},
        {(dir / "sub" / "chain.csv").string(), path},
        {(dir / "dangling.csv").string(), (dir / "new" / "d.csv").string()},
    };
    Table t;
    t.CreateColumns({"A"});
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // Each case puts its own number first in the table, so the start of the file shows that
        // this save wrote it and not an earlier one.
        t.InsertRecord(0, std::vector<std::string_view>{std::to_string(++n)});
        ASSERT_EQ(SaveFile(t, c.saved, FormatChars{}, 0), 0);
        // The six characters are "A", a line end, one digit and a line end, which holds while
        // there are fewer than ten cases.
        EXPECT_EQ(ReadBytes(c.target).substr(0, 6), "A\r\n" + std::to_string(n) + "\r\n");
        struct stat st;
        // Mode and owner are checked for the file that existed before; d.csv is new and has none
        // to keep.
        if (c.target == path) {
            ASSERT_EQ(::stat(path.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 06751u);
            EXPECT_EQ(st.st_uid, uid);
            EXPECT_EQ(st.st_gid, gid);
        }
        if (c.saved != c.target) {
            // lstat looks at the link itself, where stat would follow it and report the target. A
            // save that renamed its file over the link would fail here.
            ASSERT_EQ(::lstat(c.saved.c_str(), &st), 0);
            EXPECT_TRUE(S_ISLNK(st.st_mode));
        }
    }
    // No stray file beside the links or their targets.
    EXPECT_EQ(EntryCount(dir.path()), 5u);
    EXPECT_EQ(EntryCount(dir / "new"), 1u);
}

TEST(SaveFile, TheNextSaveRemovesOnlyWhatDeadWritersLeft) {
    TempDir dir;
    std::string path = (dir / "m.csv").string();
    WriteBytes(path, "A\r\nold\r\n");
    // A save killed while writing, as kill -9 does it.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child kills itself with the writer still open, so no destructor runs and its
        // temporary file of 300 KB stays behind.
        SafeFileWriter w;
        if (w.Open(path) == 0) w.Write(std::string(300 << 10, 'k'));
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child has to have died by the signal; reaching its _exit would count as a normal end.
    ASSERT_TRUE(WIFSIGNALED(status));
    // The old file and the child's temporary one. Had the child failed to open its writer, there
    // would be just one entry and nothing to clean up.
    ASSERT_EQ(EntryCount(dir.path()), 2u);

    // Another writer's file, held (a lock taken through another open file counts as one).
    WriteBytes(dir / ".m.csv.77.tmp", "live");
    int held = ::open((dir / ".m.csv.77.tmp").c_str(), O_RDONLY);
    // This kind of lock belongs to the open file and not to the process, so the save meets it as a
    // stranger's although both run in this test.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // Empty: just created, or old.
    WriteBytes(dir / ".m.csv.5.tmp", "");
    WriteBytes(dir / ".m.csv.6.tmp", "");
    // Two hours back. An empty file may belong to a writer that has just created it and not yet
    // locked it, so age decides: 5.tmp stays and 6.tmp goes.
    struct timeval old[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
    ::utimes((dir / ".m.csv.6.tmp").c_str(), old);
    // Names the writer never makes, and a link in place of a temporary file.
    const char* foreign[] = {".m.csv.12a.tmp", "m.csv.123.tmp", ".other.csv.123.tmp", ".m.csv.123.tmp.bak",
                             ".m.csv..tmp"};
    for (const char* f : foreign) WriteBytes(dir / f, "keep");
    WriteBytes(dir / "elsewhere", "keep");
    // The link has a name the writer could make, but it isn't a regular file. Neither it nor the
    // file it points to may be touched.
    std::filesystem::create_symlink(dir / "elsewhere", dir / ".m.csv.55.tmp");

    Table t;
    ScriptedMessages m;
    t.SetMessages(&m);
    t.CreateColumns({"A"});
    ASSERT_EQ(SaveFile(t, path, FormatChars{}, 0), 0);
    EXPECT_EQ(ReadBytes(path), "A\r\n");
    ASSERT_EQ(m.notes.size(), 1u);
    // The two are the child's file and the old empty one, so the whole 300 KB comes from the
    // child. The cleanup is reported as a note and not as a message to answer.
    EXPECT_EQ(m.notes[0], "Removed 2 temporary file(s) left by an interrupted save of " + path + " (300 KB)");
    EXPECT_TRUE(m.shown.empty());
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.push_back(e.path().filename());
    // A folder is listed in no particular order, so the names are sorted before the comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".m.csv..tmp", ".m.csv.123.tmp.bak", ".m.csv.12a.tmp",
                                              ".m.csv.5.tmp", ".m.csv.55.tmp", ".m.csv.77.tmp",
                                              ".other.csv.123.tmp", "elsewhere", "m.csv", "m.csv.123.tmp"}));
    EXPECT_EQ(ReadBytes(dir / "elsewhere"), "keep");

    // Once its writer is gone, the held one goes too; a save with nothing to remove says nothing.
    ::close(held);
    ASSERT_EQ(SaveFile(t, path, FormatChars{}, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / ".m.csv.77.tmp"));
    ASSERT_EQ(m.notes.size(), 2u);
    // The 4 bytes are the word "live". The empty 5.tmp is still too young and isn't counted.
    EXPECT_EQ(m.notes[1],
              "Removed 1 temporary file(s) left by an interrupted save of " + path + " (4 bytes)");
    ASSERT_EQ(SaveFile(t, path, FormatChars{}, 0), 0);
    EXPECT_EQ(m.notes.size(), 2u);
}

TEST(SaveFile, LargeTablesWrittenInParallelKeepListOrderAndProgress) {
    TempDir dir;
    Table t;
    t.CreateColumns({"N", "T"});
    std::vector<Record> rows;
    std::string expect = "N;T\r\n";
    // Enough records for the save to divide the work, while each line has its own number, so that
    // swapped, lost or repeated parts change the bytes.
    for (int i = 0; i < 100000; ++i) {
        std::string n = std::to_string(i);
        rows.emplace_back(std::initializer_list<std::string_view>{n, "t"});
        expect += n + ";t\r\n";
    }
    t.AppendRecords(std::move(rows));
    RecordingProgress p;
    // Attached after the records are in, so what it collects comes from the save alone.
    t.SetProgressSink(&p);
    std::string path = (dir / "big.csv").string();
    ASSERT_EQ(SaveFile(t, path, FormatChars{}, 0), 0);
    EXPECT_EQ(ReadBytes(path), expect);
    // However the work is divided, the sink has to see one total, counted in records, a last
    // position equal to it, and a single close.
    EXPECT_EQ(p.totals, std::vector<int64_t>{100000});
    EXPECT_EQ(p.positions.back(), 100000);
    EXPECT_EQ(p.closed, 1);
}

}  // namespace
