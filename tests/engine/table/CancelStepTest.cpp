// Cancel pressed in the progress window in the middle of a long step: the load
// opens no table, the sort moves no record and keeps the sort state, the save
// leaves the old file (and no temporary file) behind.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "TestSupport.h"
#include "engine/sort/SortKind.h"
#include "engine/sort/SortState.h"
#include "engine/table/LoadFile.h"
#include "engine/table/SaveFile.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// A progress window whose Cancel is pressed once the step has asked `after` times.
class CancellingProgress final : public IProgressSink {
public:
    explicit CancellingProgress(int after) : after_(after) {}
    void Open(int64_t) override { ++opened; }
    void SetPosition(int64_t) override {}
    void Close() override { ++closed; }
    void Pump() override { ++pumped; }
    bool CancelRequested() const override { return ++asked_ > after_; }
    int opened = 0, closed = 0, pumped = 0;
    int Asked() const { return asked_; }

private:
    int after_;
    mutable int asked_ = 0;
};

std::string Rows(int rows) {
    std::string s = "Id;Amount;Name\r\n";
    for (int i = 0; i < rows; ++i)
        s += std::to_string(i) + ";" + std::to_string((i % 1000) * 7919 % 1000) + ".5;name " +
             std::to_string(i % 97) + "\r\n";
    return s;
}

std::vector<std::string> FieldsOf(const Table& t, int c) {
    std::vector<std::string> out;
    for (const Record& r : t.Records()) out.emplace_back(r.Field(static_cast<size_t>(c)));
    return out;
}

}  // namespace

TEST(CancelStep, LoadOpensNoTable) {
    TempDir dir;
    WriteBytes(dir / "t.csv", Rows(20000));
    for (size_t mapFrom : {size_t{1}, SIZE_MAX}) {
        SCOPED_TRACE(mapFrom == 1 ? "mapped" : "read");
        Table t;
        CancellingProgress progress(2);
        t.SetProgressSink(&progress);
        ReadOptions o;
        o.threads = 2;
        o.chunkBytes = 4096;  // many pieces: the cancel lands in the middle
        o.mapFrom = mapFrom;
        EXPECT_EQ(LoadFile(t, (dir / "t.csv").string(), FormatChars{}, o), kLoadCancelled);
        EXPECT_EQ(t.RecordCount(), 0);
        EXPECT_EQ(t.ColumnCount(), 0);
        EXPECT_EQ(progress.closed, progress.opened);
        // Without a cancel the same load reads every record.
        CancellingProgress patient(1 << 30);
        t.SetProgressSink(&patient);
        EXPECT_EQ(LoadFile(t, (dir / "t.csv").string(), FormatChars{}, o), 3);
        EXPECT_EQ(t.RecordCount(), 20000);
    }
}

TEST(CancelStep, SortMovesNoRecordAndKeepsTheSortState) {
    TempDir dir;
    WriteBytes(dir / "t.csv", Rows(50000));
    Table t;
    ASSERT_EQ(LoadFile(t, (dir / "t.csv").string(), FormatChars{}), 3);
    const auto before = FieldsOf(t, 0);
    const SortingState state = t.Sorting();
    ASSERT_FALSE(t.Modified());
    const size_t from = SortProgressFrom();
    SortProgressFrom() = 1;
    struct Case {
        const char* name;
        int kind;
    };
    for (const Case& c : {Case{"numeric", kSortNumeric}, Case{"text", kSortGeneric}}) {
        SCOPED_TRACE(c.name);
        CancellingProgress progress(0);
        t.SetProgressSink(&progress);
        SortOutcome out = ChangeSort(t, SortOp::Replace, c.kind == kSortNumeric ? 1 : 2, c.kind, 0);
        EXPECT_TRUE(out.cancelled);
        EXPECT_FALSE(out.sorted);
        EXPECT_EQ(FieldsOf(t, 0), before);
        EXPECT_EQ(t.Sorting(), state);
        EXPECT_FALSE(t.Modified());
        EXPECT_EQ(progress.closed, progress.opened);
    }
    // Without a cancel the sort goes through.
    CancellingProgress patient(1 << 30);
    t.SetProgressSink(&patient);
    EXPECT_TRUE(ChangeSort(t, SortOp::Replace, 1, kSortNumeric, 0).sorted);
    EXPECT_NE(FieldsOf(t, 0), before);
    EXPECT_EQ(patient.opened, 1);
    SortProgressFrom() = from;
}

// A step with a long serial part, run aside: the calling thread keeps the window
// alive meanwhile and hands the user's cancel over; what the step throws comes back.
TEST(CancelStep, AStepAsideLeavesTheWindowAlive) {
    class Window final : public IProgressSink {
    public:
        void Open(int64_t) override {}
        void SetPosition(int64_t) override {}
        void Close() override {}
        void Pump() override {
            if (std::this_thread::get_id() == owner) pumped.fetch_add(1);
        }
        bool CancelRequested() const override { return pumped.load() >= cancelAfter; }
        std::thread::id owner = std::this_thread::get_id();
        std::atomic<int> pumped{0};
        int cancelAfter = 1 << 30;
    };
    // Waits (serially, with no pump of its own) until `done` says so; false after 20 s.
    auto waitFor = [](auto done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done())
            if (std::chrono::steady_clock::now() > end) return false;
        return true;
    };
    {
        Window window;
        Progress progress(&window);
        progress.Begin(0);
        const int got = RunAside(progress, [&] {
            EXPECT_NE(CurrentProgress(), &progress);
            EXPECT_TRUE(waitFor([&] { return window.pumped.load() >= 3; }));
            return 7;
        });
        EXPECT_EQ(got, 7);
        EXPECT_EQ(CurrentProgress(), &progress);
    }
    {
        Window window;
        window.cancelAfter = 2;
        Progress progress(&window);
        progress.Begin(0);
        EXPECT_THROW(RunAside(progress,
                              [&] {
                                  EXPECT_TRUE(waitFor([] { return CurrentProgress()->Cancelled(); }));
                                  throw std::runtime_error("cancelled");
                              }),
                     std::runtime_error);
    }
}

TEST(CancelStep, SaveLeavesTheOldFile) {
    TempDir dir;
    const std::string original = Rows(300000);  // several rounds of blocks on any machine
    WriteBytes(dir / "t.csv", original);
    Table t;
    ASSERT_EQ(LoadFile(t, (dir / "t.csv").string(), FormatChars{}), 3);
    t.SetField(5, 2, "edited");
    SaveOptions byAddress;  // the way of tables scattered over a file larger than memory
    byAddress.order.way = WriteOrder::Way::ByAddress;
    byAddress.order.segmentBytes = 1 << 20;
    for (int after : {0, 1, 2, 3, 20}) {
        SCOPED_TRACE(after);
        CancellingProgress progress(after);
        t.SetProgressSink(&progress);
        EXPECT_EQ(
            SaveFile(t, (dir / "t.csv").string(), FormatChars{}, 0, after < 2 ? SaveOptions{} : byAddress),
            -1);
        EXPECT_EQ(ReadBytes(dir / "t.csv"), original);
        EXPECT_TRUE(t.Modified());
        int files = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) (void)e, ++files;
        EXPECT_EQ(files, 1) << "a temporary file was left";
    }
}
