// Widths of a table whose file keeps none: each column as wide as its texts in a
// sample of the records, within the cap, never narrower than the name.
#include <gtest/gtest.h>

#include "EditTestTable.h"
#include "engine/edit/ContentWidths.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// A proportional font: "i" 3 pixels, "W" 15, a two-byte character 12, others 8;
// "AV" kerns one pixel closer. Counts the texts it is asked to measure.
struct CountingMeasure {
    int calls = 0;
    TextMeasure Fn() {
        return [this](std::string_view s) {
            ++calls;
            int w = 0;
            for (size_t i = 0; i < s.size(); ++i) {
                const unsigned char ch = static_cast<unsigned char>(s[i]);
                if (ch >= 0xC0 && i + 1 < s.size()) {
                    w += 12;
                    ++i;
                } else {
                    w += ch == 'i' ? 3 : ch == 'W' ? 15 : 8;
                }
                if (i > 0 && s[i - 1] == 'A' && s[i] == 'V') w -= 1;
            }
            return w;
        };
    }
};

TEST(ContentWidths, EachColumnFitsItsTextsWithinTheCapButNeverBelowItsName) {
    struct Case {
        const char* what;
        std::string name;
        std::vector<std::string> values;
        int cap;
        int expected;
    } cases[] = {
        {"content wider than the name", "Id", {"12345", "1"}, 500, 40 + kDataPadding},
        {"content narrower than the name", "Description", {"a", "bb"}, 500, 78 + kNamePadding},
        {"fewer but wider characters", "T", {"iiiiiiiiii", "WWW", "iiiiiiiiiiii"}, 500, 45 + kDataPadding},
        {"characters of two bytes",
         "T",
         {"abcd", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
         500,
         48 + kDataPadding},
        {"a kerned text beside a plain one", "T", {"AVAVAV", "AAAAAA"}, 500, 48 + kDataPadding},
        {"capped", "Text", {std::string(80, 'x')}, 300, 300},
        {"the name wins over the cap", "A rather long name", {std::string(80, 'x')}, 100, 144 + kNamePadding},
        {"no cap", "Text", {std::string(80, 'x')}, 0, 640 + kDataPadding},
        {"only what is shown counts", "T", {std::string(400, 'x')}, 0, 2032 + kDataPadding},
        {"empty column", "Empty", {"", ""}, 500, 40 + kNamePadding},
    };
    for (const Case& c : cases) {
        Table t;
        std::vector<std::vector<std::string>> rows;
        for (const std::string& v : c.values) rows.push_back({v});
        FillTable(t, {c.name}, rows);
        CountingMeasure m;
        FitColumnsToContent(t, m.Fn(), c.cap);
        EXPECT_EQ(t.ColumnAt(0).width, c.expected) << c.what;
    }
}

// A long table is sampled at its start, its end and between: a number that grew
// wider by the last record counts, few texts are measured, and nothing is an edit.
TEST(ContentWidths, ALongTableIsSampledToItsEndFewTextsAreMeasuredAndNothingIsAnEdit) {
    Table t;
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 20000; ++i) rows.push_back({i % 2 ? "yes" : "no", std::to_string(100000 + i)});
    rows.push_back({"no", "1000000000"});  // the last record
    FillTable(t, {"Flag", "No"}, rows);
    t.EnableHistory(true);
    t.MarkSaved();
    CountingMeasure m;
    FitColumnsToContent(t, m.Fn(), 0, 1000);
    EXPECT_EQ(t.ColumnAt(0).width, 32 + kNamePadding);  // "Flag" is wider than "yes"
    EXPECT_EQ(t.ColumnAt(1).width, 80 + kDataPadding);
    EXPECT_LT(m.calls, 200) << "every record measured";
    EXPECT_FALSE(t.Modified());
    EXPECT_FALSE(t.CanUndo());
}

}  // namespace
