// A table over a mapped file while another program changes that file: the
// program keeps running, says what happened, keeps the edited records, and does
// not save borrowed bytes that may be wrong without asking.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "engine/table/LoadFile.h"
#include "engine/table/SaveFile.h"
#include "engine/table/SourceCheck.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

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
    struct Case {
        const char* name;
        bool truncate;  // cut short (pages lost), else rewritten in place
        SourceState want;
    };
    const Case cases[] = {{"cut short", true, SourceState::Damaged},
                          {"rewritten", false, SourceState::Changed}};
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

        if (c.truncate) {
            ASSERT_EQ(::truncate(path.c_str(), 100), 0);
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
