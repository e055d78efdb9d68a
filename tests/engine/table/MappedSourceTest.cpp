// A table over a mapped file while another program changes that file: the
// program keeps running, says what happened, keeps the edited records, and does
// not save borrowed bytes that may be wrong without asking.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "TestSupport.h"
#include "engine/table/LoadFile.h"
#include "engine/table/MappedFile.h"
#include "engine/table/SaveFile.h"
#include "engine/table/SourceCheck.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// Files compared by their first difference: the printed difference of two
// large files would take more memory than a machine has.
::testing::AssertionResult SameBytes(const std::string& got, const std::string& want) {
    if (got == want) return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    const size_t from = at < 20 ? 0 : at - 20;
    return ::testing::AssertionFailure()
           << got.size() << " bytes against " << want.size() << ", the first difference at " << at << ": \""
           << got.substr(from, 60) << "\" against \"" << want.substr(from, 60) << "\"";
}

// Enough rows to span many pages, so a cut removes whole pages under the table.
std::string ManyRows(int rows, char fill) {
    std::string s = "Id;Text\r\n";
    for (int i = 0; i < rows; ++i) s += std::to_string(i) + ";" + std::string(40, fill) + "\r\n";
    return s;
}

ReadOptions Mapped() {
    ReadOptions o;
    o.mapFrom = 1;
    return o;
}

// Whether this process maps the file with this inode (the old file of a save is
// deleted, so its name cannot be looked for).
bool MapsInode(ino_t inode) {
    std::istringstream maps(ReadBytes("/proc/self/maps"));
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range, perms, offset, device;
        unsigned long long ino = 0;
        fields >> range >> perms >> offset >> device >> ino;
        if (ino == static_cast<unsigned long long>(inode)) return true;
    }
    return false;
}

ino_t InodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

size_t ReadEveryField(const Table& t) {
    size_t n = 0;
    for (const Record& r : t.Records())
        for (size_t i = 0; i < r.size(); ++i) n += r.Field(i).size();
    return n;
}

}  // namespace

TEST(MappedSource, UnchangedFileReadsAsLoadedAndSavesWithoutAsking) {
    TempDir dir;
    auto path = (dir / "t.csv").string();
    WriteBytes(dir / "t.csv", ManyRows(3000, 'a'));
    Table t;
    ScriptedMessages m;
    t.SetMessages(&m);
    ASSERT_EQ(LoadFile(t, path, FormatChars{}, Mapped()), 2);
    EXPECT_EQ(CheckSource(t), SourceState::Same);
    EXPECT_EQ(t.RecordAt(2999).Field(0), "2999");
    // Saving over the mapped file replaces it by rename: the mapping keeps the old bytes.
    ASSERT_EQ(SaveFile(t, path, FormatChars{}, 0), 0);
    EXPECT_TRUE(m.shown.empty());
    EXPECT_EQ(CheckSource(t), SourceState::Same);
    EXPECT_EQ(t.RecordAt(1500).Field(1), std::string(40, 'a'));
}

TEST(MappedSource, FileChangedUnderTheTable) {
    enum class How { CutShort, Rewritten, Replaced };
    struct Case {
        const char* name;
        How how;
        SourceState want;
    };
    const Case cases[] = {{"cut short", How::CutShort, SourceState::Damaged},
                          {"rewritten in place", How::Rewritten, SourceState::Changed},
                          {"replaced by a rename", How::Replaced, SourceState::Changed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto path = (dir / "t.csv").string();
        const std::string original = ManyRows(3000, 'a');
        WriteBytes(dir / "t.csv", original);
        Table t;
        ScriptedMessages m;
        t.SetMessages(&m);
        ASSERT_EQ(LoadFile(t, path, FormatChars{}, Mapped()), 2);
        t.SetField(2500, 1, "edited here");

        if (c.how == How::CutShort) {
            ASSERT_EQ(::truncate(path.c_str(), 100), 0);
        } else if (c.how == How::Replaced) {
            // An editor's safe save: the same size, and the old file stays whole under the mapping.
            WriteBytes(dir / "new.csv", ManyRows(3000, 'z'));
            ASSERT_EQ(::rename((dir / "new.csv").c_str(), path.c_str()), 0);
        } else {
            // Another program writes other bytes into the same file.
            int fd = ::open(path.c_str(), O_WRONLY);
            ASSERT_GE(fd, 0);
            std::string other = ManyRows(3000, 'z');
            ASSERT_EQ(::pwrite(fd, other.data(), other.size(), 0), static_cast<ssize_t>(other.size()));
            ::close(fd);
            // Some file systems keep coarse times: the size tells it here for sure.
            ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(other.size() + 1)), 0);
        }
        // Every record can still be read: lost pages read as empty bytes, no crash.
        ReadEveryField(t);
        EXPECT_EQ(CheckSource(t), c.want);
        EXPECT_EQ(t.RecordAt(2500).Field(1), "edited here");
        EXPECT_EQ(t.RecordCount(), 3000);

        // The user is told and offered Re-Open; No keeps the table as it is.
        m.Queue(MsgAnswer::No);
        EXPECT_FALSE(OfferReOpen(m, path));
        ASSERT_EQ(m.shown.size(), 1u);
        EXPECT_NE(m.LastText().find(path), std::string::npos);
        EXPECT_NE(m.LastText().find("Another program changed this file"), std::string::npos);

        // A save asks first; declining leaves the file as the other program left it.
        auto before = std::filesystem::file_size(path);
        m.Queue(MsgAnswer::No);
        EXPECT_EQ(SaveFile(t, path, FormatChars{}, 0), -1);
        EXPECT_EQ(std::filesystem::file_size(path), before);
        EXPECT_NE(m.LastText().find("Save anyway?"), std::string::npos);
        // Saving anyway writes the edited record with its edit.
        m.Queue(MsgAnswer::Yes);
        ASSERT_EQ(SaveFile(t, path, FormatChars{}, 0), 0);
        Table back;
        ASSERT_EQ(LoadFile(back, path, FormatChars{}), 2);
        ASSERT_EQ(back.RecordCount(), 3000);
        EXPECT_EQ(back.RecordAt(2500).Field(1), "edited here");
    }
}

// A table read into memory is whole whatever happens to its file, but a save to
// it would write over the other program's changes: it is told as well, and asks.
TEST(MappedSource, FileChangedUnderATableReadIntoMemory) {
    for (const bool cut : {true, false}) {
        SCOPED_TRACE(cut ? "cut short" : "rewritten");
        TempDir dir;
        auto path = (dir / "t.csv").string();
        WriteBytes(dir / "t.csv", ManyRows(300, 'a'));
        Table t;
        ScriptedMessages m;
        t.SetMessages(&m);
        ReadOptions read;
        read.mapFrom = SIZE_MAX;
        ASSERT_EQ(LoadFile(t, path, FormatChars{}, read), 2);
        EXPECT_EQ(CheckSource(t), SourceState::Same);
        if (cut)
            ASSERT_EQ(::truncate(path.c_str(), 100), 0);
        else
            WriteBytes(dir / "t.csv", ManyRows(301, 'z'));
        EXPECT_EQ(CheckSource(t), SourceState::ChangedCopy);
        EXPECT_EQ(t.RecordAt(299).Field(1), std::string(40, 'a'));

        m.Queue(MsgAnswer::No);
        EXPECT_FALSE(OfferReOpen(m, path, CheckSource(t)));
        EXPECT_NE(m.LastText().find("still the file as it was read"), std::string::npos) << m.LastText();
        const std::string theirs = ReadBytes(path);
        m.Queue(MsgAnswer::No);
        EXPECT_EQ(SaveFile(t, path, FormatChars{}, 0), -1);
        EXPECT_EQ(ReadBytes(path), theirs);
        EXPECT_NE(m.LastText().find("Saving writes this table over its changes"), std::string::npos);
        // Saved elsewhere it asks nothing; saved over its file anyway, it is in step again.
        const size_t asked = m.shown.size();
        ASSERT_EQ(SaveFile(t, (dir / "copy.csv").string(), FormatChars{}, 0), 0);
        EXPECT_EQ(m.shown.size(), asked);
        ASSERT_EQ(LoadFile(t, path, FormatChars{}, read), 2);
        WriteBytes(dir / "t.csv", ManyRows(302, 'y'));
        m.Queue(MsgAnswer::Yes);
        ASSERT_EQ(SaveFile(t, path, FormatChars{}, 0), 0);
        EXPECT_EQ(CheckSource(t), SourceState::Same);
    }
}

// After a save the document reads the file it wrote: the old one (deleted by the
// rename) is no longer mapped, unless records the new file does not hold in
// their loaded form still need it. Edits, undo and a second save stay right.
TEST(MappedSource, SaveMapsTheNewFile) {
    struct Case {
        const char* name;
        bool moveColumn;    // every line is written anew: the old bytes stay needed (not copied here)
        bool finalLineEnd;  // the file's last line has its line end
    };
    const Case cases[] = {{"unedited lines kept", false, true},
                          {"no line end at the end", false, false},
                          {"columns moved", true, true}};
    // Enough lines to be written in blocks on several cores.
    const int kRows = 39999;  // the last line is a doubled-quote one
    FormatChars chars;
    chars.quote = '"';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = (dir / "t.csv").string();
        std::string text = "Id;Text;Note\r\n";
        // Plain, quoted and quoted-with-doubled-quote lines: each way a record keeps its original.
        for (int i = 0; i < kRows; ++i)
            text += std::to_string(i) + (i % 3 == 0   ? ";plain;x\r\n"
                                         : i % 3 == 1 ? ";\"quoted;text\";y\r\n"
                                                      : ";\"say \"\"hi\"\"\";z\r\n");
        if (!c.finalLineEnd) text.resize(text.size() - 2);
        WriteBytes(path, text);
        const ino_t loaded = InodeOf(path);
        Table t;
        ScriptedMessages m;
        t.SetMessages(&m);
        t.EnableHistory(true);
        ASSERT_EQ(LoadFile(t, path, chars, Mapped()), 3);
        ASSERT_TRUE(MapsInode(loaded));
        t.SetField(10, 1, "edited");
        t.SetField(12, 1, "needs;quotes");
        {
            Table::Step step(t);
            t.EraseRecord(20);  // removed: kept by the history
            t.EraseRecord(20);
        }
        // The last record goes first: its line end must be written, its bytes stay whole.
        {
            Table::Step step(t);
            t.InsertRecord(0, t.TakeRecord(t.RecordCount() - 1));
        }
        if (c.moveColumn) t.MoveColumn(2, 0);
        std::vector<std::string> before;
        for (const Record& r : t.Records())
            for (size_t f = 0; f < 3; ++f) before.emplace_back(r.Field(f));
        SaveOptions options;
        options.copyAtMost = 0;
        ASSERT_EQ(SaveFile(t, path, chars, 0, options), 0);
        const std::string first = ReadBytes(path);
        EXPECT_EQ(MapsInode(loaded), c.moveColumn);
        EXPECT_NE(InodeOf(path), loaded);
        EXPECT_TRUE(MapsInode(InodeOf(path)) || c.moveColumn);
        EXPECT_EQ(CheckSource(t), SourceState::Same);
        EXPECT_TRUE(m.shown.empty());

        // The records read the same texts as before the save, from wherever they now are.
        ASSERT_EQ(t.RecordCount(), kRows - 2);
        EXPECT_EQ(t.RecordAt(0).Field(1), "say \"hi\"");
        EXPECT_EQ(t.RecordAt(11).Field(1), "edited");
        // An edited line that holds its texts as they are is read from the file too;
        // one written with quotes keeps its own copy.
        EXPECT_EQ(t.RecordAt(11).Owns(), c.moveColumn);
        EXPECT_TRUE(t.RecordAt(13).Owns());
        for (int i = 0; i < t.RecordCount(); ++i)
            for (int f = 0; f < 3; ++f) ASSERT_EQ(t.RecordAt(i).Field(f), before[i * 3 + f]) << i << " " << f;

        // Saving again unchanged writes the same bytes.
        ASSERT_EQ(SaveFile(t, path, chars, 0), 0);
        EXPECT_EQ(ReadBytes(path), first);

        // Undo brings the removed records back with their texts and their original lines.
        if (c.moveColumn) t.Undo();
        t.Undo();               // the move of the last record
        ASSERT_TRUE(t.Undo());  // the delete
        ASSERT_EQ(t.RecordCount(), kRows);
        EXPECT_EQ(t.RecordAt(20).Field(0), "20");
        EXPECT_EQ(t.RecordAt(20).Field(1), "say \"hi\"");
        EXPECT_EQ(t.RecordAt(21).Field(1), "plain");
        ASSERT_TRUE(t.Undo());  // the edits
        ASSERT_TRUE(t.Undo());
        ASSERT_EQ(SaveFile(t, path, chars, 0), 0);
        EXPECT_EQ(ReadBytes(path), text);
    }
}

// A table scattered over its mapped file (as after a sort) saved by passes in
// the order of the records' addresses, in segments much smaller than the table:
// the same bytes as record after record, and afterwards the records read their
// texts from the new file.
TEST(MappedSource, SaveInAddressOrderWritesTheSameBytes) {
    struct Case {
        const char* name;
        bool moveColumn;         // every line formatted anew
        bool finalLineEnd;       // the file's last line has its line end
        uint64_t segment;        // output bytes per pass; 0: from the file's size (several passes)
        bool scattered = true;   // records out of the file's order
        bool mixedEnds = false;  // every other line ends with LF alone
    };
    const Case cases[] = {{"unedited lines kept, many segments", false, true, 64 << 10},
                          {"no line end at the end", false, false, 100 << 10},
                          {"columns moved", true, true, 64 << 10},
                          {"segments from the file's size", false, true, 0},
                          {"file order", false, false, 64 << 10, false},
                          {"mixed line ends", false, false, 64 << 10, true, true},
                          {"mixed line ends, columns moved", true, true, 64 << 10, true, true}};
    const int kRows = 50000;
    FormatChars chars;
    chars.quote = '"';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string source = "Id;Text;Note\r\n";
        for (int i = 0; i < kRows; ++i)
            source += std::to_string(i) +
                      (i % 3 == 0   ? ";plain;x"
                       : i % 3 == 1 ? ";\"quoted;text\";y"
                                    : ";\"say \"\"hi\"\"\";z") +
                      (c.mixedEnds && i % 2 ? "\n" : "\r\n");
        TempDir dir;
        if (!c.finalLineEnd) source.resize(source.size() - (c.mixedEnds && (kRows - 1) % 2 ? 1 : 2));
        WriteBytes(dir / "t.csv", source);
        auto prepare = [&](Table& t) {
            ASSERT_EQ(LoadFile(t, (dir / "t.csv").string(), chars, Mapped()), 3);
            // A scattered order that moves the file's last line (which may lack its line end) inside.
            std::vector<uint32_t> all(kRows);
            for (uint32_t i = 0; i < kRows; ++i)
                all[i] = c.scattered ? static_cast<uint32_t>((i * 7919ull + 13) % kRows) : i;
            ASSERT_TRUE(t.PermuteRecords(all));
            t.SetField(10, 1, "edited");
            t.SetField(12, 1, "needs;quotes");
            t.EraseRecord(kRows - 1);  // the last record of the list, and the one before it
            t.EraseRecord(kRows - 2);
            if (c.moveColumn) t.MoveColumn(2, 0);
        };
        Table plain, byAddress;
        ScriptedMessages m;
        plain.SetMessages(&m);
        byAddress.SetMessages(&m);
        prepare(plain);
        prepare(byAddress);
        std::vector<std::string> before;
        for (const Record& r : byAddress.Records())
            for (size_t f = 0; f < 3; ++f) before.emplace_back(r.Field(f));

        SaveOptions list, scattered;
        list.order.way = WriteOrder::Way::ListOrder;
        scattered.order.way = WriteOrder::Way::ByAddress;
        scattered.order.segmentBytes = c.segment;
        ASSERT_EQ(SaveFile(plain, (dir / "list.csv").string(), chars, 0, list), 0);
        ASSERT_EQ(SaveFile(byAddress, (dir / "address.csv").string(), chars, 0, scattered), 0);
        const std::string expected = ReadBytes(dir / "list.csv");
        ASSERT_TRUE(SameBytes(ReadBytes(dir / "address.csv"), expected));
        EXPECT_TRUE(m.shown.empty());

        // The lines the save noted are where the records now read their texts.
        EXPECT_TRUE(MapsInode(InodeOf((dir / "address.csv").string())) || c.moveColumn);
        for (int i = 0; i < byAddress.RecordCount(); ++i)
            for (int f = 0; f < 3; ++f)
                ASSERT_EQ(byAddress.RecordAt(i).Field(f), before[i * 3 + f]) << i << " " << f;
        ASSERT_EQ(SaveFile(byAddress, (dir / "again.csv").string(), chars, 0, scattered), 0);
        EXPECT_TRUE(SameBytes(ReadBytes(dir / "again.csv"), expected));
        // The way a save takes by itself.
        ASSERT_EQ(SaveFile(plain, (dir / "auto.csv").string(), chars, 0), 0);
        EXPECT_TRUE(SameBytes(ReadBytes(dir / "auto.csv"), expected));
    }
}

// A table the save writes as UTF-16 goes through the same segments.
TEST(MappedSource, SaveInAddressOrderWritesUtf16TheSame) {
    const int kRows = 40000;
    std::string text = "Id;Name\r\n";
    for (int i = 0; i < kRows; ++i)
        text += std::to_string(i) + ";M\xc3\xbcller " + std::to_string(i % 97) + "\r\n";
    std::string wide = "\xff\xfe";
    for (unsigned char ch : text) {
        // The text is ASCII but for the u-umlaut, U+00FC.
        if (ch == 0xc3) continue;
        wide.push_back(static_cast<char>(ch == 0xbc ? 0xfc : ch));
        wide.push_back('\0');
    }
    TempDir dir;
    WriteBytes(dir / "t.csv", wide);
    std::string saved[2];
    for (int way = 0; way < 2; ++way) {
        Table t;
        ASSERT_EQ(LoadFile(t, (dir / "t.csv").string(), FormatChars{}), 2);
        ASSERT_EQ(t.RecordAt(1).Field(1), "M\xc3\xbcller 1");
        std::vector<uint32_t> all(kRows);
        for (uint32_t i = 0; i < kRows; ++i) all[i] = static_cast<uint32_t>((i * 7919ull + 13) % kRows);
        ASSERT_TRUE(t.PermuteRecords(all));
        t.SetField(3, 1, "edited");
        SaveOptions o;
        o.order.way = way ? WriteOrder::Way::ByAddress : WriteOrder::Way::ListOrder;
        o.order.segmentBytes = 64 << 10;
        const auto path = dir / (way ? "address.csv" : "list.csv");
        ASSERT_EQ(SaveFile(t, path.string(), FormatChars{}, 0, o), 0);
        saved[way] = ReadBytes(path);
    }
    EXPECT_EQ(saved[0].substr(0, 2), "\xff\xfe");
    EXPECT_TRUE(SameBytes(saved[1], saved[0]));
}

// Which tables a save reads in address order: those whose list order would make
// the reading sweep a file larger than the page cache more often than the passes
// of the address order do, or read it backwards.
TEST(MappedSource, SaveReadsInAddressOrderOnlyWhenListOrderSweepsTheFileOften) {
    const int kRows = 50000;
    TempDir dir;
    WriteBytes(dir / "t.csv", ManyRows(kRows, 'a'));
    const uint64_t fileBytes = std::filesystem::file_size(dir / "t.csv");
    struct Case {
        const char* name;
        uint32_t (*at)(uint32_t i);  // the record at list position i
        bool largerThanCache;
        bool byAddress;
    };
    const Case cases[] = {
        {"file order", [](uint32_t i) { return i; }, true, false},
        {"two runs in file order (a sort by a column of two values)",
         [](uint32_t i) { return i < kRows / 2 ? 2 * i : 2 * (i - kRows / 2) + 1; }, true, false},
        {"a thousand runs", [](uint32_t i) { return (i % 50) * 1000 + i / 50; }, true, true},
        {"scattered", [](uint32_t i) { return static_cast<uint32_t>((i * 7919ull + 13) % kRows); }, true,
         true},
        {"backwards", [](uint32_t i) { return kRows - 1 - i; }, true, true},
        {"scattered, the file fits the cache",
         [](uint32_t i) { return static_cast<uint32_t>((i * 7919ull + 13) % kRows); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        ASSERT_EQ(LoadFile(t, (dir / "t.csv").string(), FormatChars{}, Mapped()), 2);
        std::vector<uint32_t> order(kRows);
        for (uint32_t i = 0; i < kRows; ++i) order[i] = c.at(i);
        ASSERT_TRUE(t.PermuteRecords(order));
        // Half the file: a pass in address order fills a quarter of it, four passes in all.
        EXPECT_EQ(WriteByAddress(t, c.largerThanCache ? fileBytes / 2 : fileBytes * 2), c.byAddress);
    }
}
