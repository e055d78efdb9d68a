// Large steps move records while the progress window is kept alive. The window
// (the view behind it) reads the list meanwhile: outside a reset, when the views
// read rows, it must find every record in its old place; a sort's new order takes
// the list's place at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "engine/base/Progress.h"
#include "engine/search/ApplyHeaderFilter.h"
#include "engine/search/HeaderFilterState.h"
#include "engine/table/ApplyOrder.h"
#include "engine/table/LoadFile.h"
#include "engine/table/Table.h"

namespace mirelo {
namespace {

// A window that, each time it is pumped, reads the list as the view does (not
// during a reset, when the view shows no rows) and compares it with the list as
// it was when the step began.
class ReadingWindow final : public IProgressSink, public ITableObserver {
public:
    // `duringResets`: the list must read whole even then, in its old order or in
    // `after` (the order the step ends with).
    ReadingWindow(Table& table, bool duringResets) : table_(table), duringResets_(duringResets) {
        table.AddObserver(this);
    }
    std::vector<const char*> after;
    ~ReadingWindow() override { table_.RemoveObserver(this); }
    void Open(int64_t) override {
        before_.clear();
        for (const Record& r : table_.Records()) before_.push_back(r.Data());
    }
    void SetPosition(int64_t) override {}
    void Close() override {}
    void BeginReset() override { inReset_ = true; }
    void EndReset() override { inReset_ = false; }
    void Pump() override {
        ++pumped;
        if (inReset_ && !duringResets_) return;
        const std::vector<Record>& now = table_.Records();
        auto reads = [&](const std::vector<const char*>& list) {
            if (list.size() != now.size()) return false;
            for (size_t i = 0; i < list.size(); ++i)
                if (now[i].Data() != list[i]) return false;
            return true;
        };
        if (!reads(before_) && !reads(after)) ++changed;
    }
    void SetCancellable(bool on) override { cancellable.push_back(on); }
    int pumped = 0, changed = 0;
    std::vector<bool> cancellable;

private:
    Table& table_;
    bool duringResets_;
    std::vector<const char*> before_;
    bool inReset_ = false;
};

void LoadRows(Table& table, const test::TempDir& dir, int n) {
    std::string text = "Id;Key\n";
    for (int i = 0; i < n; ++i) text += std::to_string(i) + ";" + std::to_string(i % 977) + "\n";
    test::WriteBytes(dir / "t.csv", text);
    ASSERT_EQ(LoadFile(table, (dir / "t.csv").string(), FormatChars{}, ReadOptions{}), 2);
}

std::vector<std::string> Column(const Table& t, size_t c) {
    std::vector<std::string> out;
    for (const Record& r : t.Records()) out.emplace_back(r.Field(c));
    return out;
}

TEST(MovesWithWindowTest, ASortsNewOrderTakesTheListsPlaceAtOnce) {
    // Large enough for the records to be gathered into memory of their own and
    // for the window to be shown; odd so the list's memory ends inside a page.
    const int n = 700001;
    test::TempDir dir;
    Table table;
    LoadRows(table, dir, n);
    table.EnableHistory(true);
    ReadingWindow window(table, true);
    table.SetProgressSink(&window);
    const int64_t every = PumpEveryMicros();
    PumpEveryMicros() = 0;  // pumped at every chance, not only every few hundredths
    auto data = [&] {
        std::vector<const char*> out;
        for (const Record& r : table.Records()) out.push_back(r.Data());
        return out;
    };
    const std::vector<const char*> loadedData = data();

    const std::vector<std::string> loaded = Column(table, 0);
    std::vector<uint32_t> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0u);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    std::vector<std::string> expected;
    for (uint32_t i : order) expected.push_back(loaded[i]);

    for (uint32_t i : order) window.after.push_back(loadedData[i]);
    const std::vector<const char*> sortedData = window.after;
    ASSERT_TRUE(table.PermuteRecords(order));
    EXPECT_EQ(Column(table, 0), expected);
    // Undo puts the records back the same way.
    window.after = loadedData;
    ASSERT_TRUE(table.Undo());
    EXPECT_EQ(Column(table, 0), loaded);
    window.after = sortedData;
    ASSERT_TRUE(table.Redo());
    EXPECT_EQ(Column(table, 0), expected);
    PumpEveryMicros() = every;

    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_GT(window.pumped, 0);
    }
    EXPECT_EQ(window.changed, 0) << "the window read records in the middle of their move";
    // No Cancel while the order is put in place, and back for the next step.
    ASSERT_FALSE(window.cancellable.empty());
    EXPECT_FALSE(window.cancellable.front());
    EXPECT_TRUE(window.cancellable.back());
}

// A header filter moves the failing records out of the list, and clearing it
// brings them back, with the window kept alive while they move.
TEST(MovesWithWindowTest, AFilterOfALargeTableKeepsTheWindowAlive) {
    const int n = 700001;
    test::TempDir dir;
    Table table;
    LoadRows(table, dir, n);
    ReadingWindow window(table, false);
    table.SetProgressSink(&window);
    const int64_t every = PumpEveryMicros();
    PumpEveryMicros() = 0;
    HeaderFilterState state;
    table.SetFilterMode(1);
    state.SetText(1, "1");  // keys that begin with 1
    ASSERT_EQ(ApplyHeaderFilter(table, state, 1), 0);
    int passing = 0;
    for (int i = 0; i < n; ++i) passing += std::to_string(i % 977)[0] == '1' ? 1 : 0;
    EXPECT_EQ(table.RecordCount(), passing);
    for (const std::string& key : Column(table, 1)) ASSERT_EQ(key[0], '1');
    state.SetText(1, "");
    ASSERT_EQ(ApplyHeaderFilter(table, state, 1), 0);
    PumpEveryMicros() = every;
    EXPECT_EQ(table.RecordCount(), n);
    EXPECT_EQ(table.HiddenCount(), 0);
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_GT(window.pumped, 0);
    }
    EXPECT_EQ(window.changed, 0) << "the window read records in the middle of their move";
}

// Lists too small for memory of their own, and one that fails.
TEST(MovesWithWindowTest, SmallListsAndAnOrderThatDoesNotFit) {
    for (size_t n : {size_t{1}, size_t{5}, size_t{100000}}) {
        std::vector<Record> records;
        std::vector<std::string> texts;
        for (size_t i = 0; i < n; ++i) texts.push_back(std::to_string(i));
        for (const std::string& t : texts) records.push_back(Record{std::string_view(t)});
        std::vector<uint32_t> order(n);
        std::iota(order.rbegin(), order.rend(), 0u);
        ASSERT_TRUE(ApplyOrder(records, order));
        for (size_t i = 0; i < n; ++i) ASSERT_EQ(records[i][0], texts[n - 1 - i]);
        order.pop_back();
        EXPECT_FALSE(ApplyOrder(records, order));
        EXPECT_EQ(records[0][0], texts[n - 1]);
    }
}

}  // namespace
}  // namespace mirelo
