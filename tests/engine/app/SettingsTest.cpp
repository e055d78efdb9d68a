/*
 * Checks how settings pass between a key-value store and the Settings structure, and two decisions
 * drawn from them: the undo limit in bytes and the placement of the frame. Most tests plant raw
 * numbers and texts in an in-memory store, call ReadSettings and compare the fields, which pins
 * down key names, defaults, clamps and fallbacks. One test goes the other way, writing through
 * WritePreferences and WriteExitSettings before reading back. Stores are local to their tests, so
 * no state passes from one test to the next.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/app/Settings.h"

using namespace mirelo;

namespace {

// Keeps numbers and texts in separate maps, and answers nullopt for an absent key so that the
// reader has to supply the default. The maps are public: tests plant raw values, even invalid
// ones, and look at what was written.
class MapStore : public ISettingsStore {
public:
    std::optional<long long> ReadInt(const std::string& n) const override {
        auto it = ints.find(n);
        return it == ints.end() ? std::nullopt : std::optional<long long>(it->second);
    }
    std::optional<std::string> ReadString(const std::string& n) const override {
        auto it = texts.find(n);
        return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void WriteInt(const std::string& n, long long v) override { ints[n] = v; }
    void WriteString(const std::string& n, const std::string& v) override { texts[n] = v; }
    std::map<std::string, long long> ints;
    std::map<std::string, std::string> texts;
};

TEST(SettingsTest, EmptyStoreReadsEveryDefault) {
    MapStore st;
    Settings s = ReadSettings(st);
    EXPECT_FALSE(s.singleton);
    EXPECT_FALSE(s.savePos);
    EXPECT_EQ(s.x, -1);
    EXPECT_EQ(s.subEdit, 0);
    EXPECT_EQ(s.europeDate, 1);
    EXPECT_TRUE(s.defaultFont);
    EXPECT_EQ(s.font1Name, "Arial");
    EXPECT_EQ(s.font1Height, 9);
    EXPECT_TRUE(s.colors == PrintColors{});
    EXPECT_EQ(s.chars.delimiter, ';');
    EXPECT_EQ(s.chars.headerDelimiter, ':');
    EXPECT_EQ(s.chars.quote, 0);
    EXPECT_EQ(s.maxMRU, 4);
    EXPECT_TRUE(s.docButBar);
    EXPECT_EQ(s.colors.backOdd, 15132390u);
    EXPECT_EQ(s.encoding, "UTF-8");
    EXPECT_EQ(s.scriptHost, "wscript");
    EXPECT_EQ(s.undoMemoryMB, 0);
    EXPECT_EQ(UndoMemoryBytes(s), 0u);  // the table's own limit
}

TEST(SettingsTest, OutOfRangeValuesReadAsTheirDefaultsOrClamps) {
    struct Case {
        const char* name;
        long long stored;
        // A pointer to member lets one loop check a different field for each row.
        int Settings::*field;
        int expected;
    };
    // Two kinds of repair appear here. A MaxMRU of 10 falls back to the default 4, while a
    // Font1Height of 40 is clamped to 36 and one of 5 is raised to 8. The edges 0 and 9 for MaxMRU
    // and 5 for SubEdit are kept as stored.
    const Case cases[] = {
        {"MaxMRU", 10, &Settings::maxMRU, 4},
        {"MaxMRU", -1, &Settings::maxMRU, 4},
        {"MaxMRU", 0, &Settings::maxMRU, 0},
        {"MaxMRU", 9, &Settings::maxMRU, 9},
        {"SubEdit", 6, &Settings::subEdit, 0},
        {"SubEdit", 5, &Settings::subEdit, 5},
        {"SubEdit2", -3, &Settings::subEdit2, 0},
        {"Font1Height", 40, &Settings::font1Height, 36},
        {"Font1Height", 5, &Settings::font1Height, 8},
        {"Font1Height", 12, &Settings::font1Height, 12},
        {"EuropeDate", 7, &Settings::europeDate, 0},
        {"EuropeTime", 0, &Settings::europeTime, 0},
        {"UndoMemory", -5, &Settings::undoMemoryMB, 0},
        {"UndoMemory", 1 << 21, &Settings::undoMemoryMB, 0},
        {"UndoMemory", 64, &Settings::undoMemoryMB, 64},
    };
    for (const Case& c : cases) {
        MapStore st;
        // Without this the stored font height would be ignored and the Font1Height rows would not
        // test the clamp.
        st.ints["DefaultFont"] = 0;
        st.ints[c.name] = c.stored;
        EXPECT_EQ(ReadSettings(st).*(c.field), c.expected) << c.name << "=" << c.stored;
    }
}

TEST(SettingsTest, FontValuesAreReadOnlyWithoutTheDefaultFont) {
    MapStore st;
    st.texts["Font1Name"] = "DejaVu Sans";
    st.ints["Font1Height"] = 14;
    // DefaultFont is absent here and so reads as true, which hides the stored name.
    EXPECT_EQ(ReadSettings(st).font1Name, "Arial");
    st.ints["DefaultFont"] = 0;
    Settings s = ReadSettings(st);
    EXPECT_EQ(s.font1Name, "DejaVu Sans");
    EXPECT_EQ(s.font1Height, 14);
}

TEST(SettingsTest, BrokenCharactersAndEncodingFallBack) {
    MapStore st;
    st.ints["Delim"] = 58;  // same as the header delimiter
    EXPECT_EQ(ReadSettings(st).chars.delimiter, ';');
    st.ints["HDelim"] = '-';  // widths and sort kinds would not read back
    EXPECT_EQ(ReadSettings(st).chars.headerDelimiter, ':');
    // Back to the default header delimiter, so that the next checks depend on Delim and Quote
    // alone.
    st.ints.erase("HDelim");
    st.ints["Delim"] = 9;
    st.ints["Quote"] = 34;
    Settings s = ReadSettings(st);
    EXPECT_EQ(s.chars.delimiter, '\t');
    EXPECT_EQ(s.chars.quote, '"');
    // 300 does not fit a single byte; it reads as 0, no quote character, rather than being cut
    // down to some other character.
    st.ints["Quote"] = 300;
    EXPECT_EQ(ReadSettings(st).chars.quote, 0);
    st.texts["Encoding"] = "Windows-1252";
    EXPECT_EQ(ReadSettings(st).encoding, "Windows-1252");
    st.texts["Encoding"] = "latin9";
    EXPECT_EQ(ReadSettings(st).encoding, "UTF-8");
}

TEST(SettingsTest, ExitAndPreferencesWriteWhatTheyOwnAndReadBack) {
    MapStore st;
    Settings s;
    s.savePos = true;
    s.x = 10, s.y = 20, s.cx = 800, s.cy = 600;
    s.chars = FormatChars{',', '|', '"'};
    s.defaultFont = false;
    s.font1Name = "Courier";
    s.font1Height = 11;
    s.font1Italic = true;
    s.subEdit = 3;
    s.singleton = true;
    s.scriptHost = "cscript";
    s.undoMemoryMB = 512;
    // The two writers cover different parts of the settings, so both must run before the read for
    // all the checks below to hold.
    WritePreferences(st, s);
    WriteExitSettings(st, s, false, true);
    Settings back = ReadSettings(st);
    EXPECT_EQ(back.x, 10);
    EXPECT_EQ(back.cy, 600);
    EXPECT_EQ(back.chars.delimiter, ',');
    EXPECT_EQ(back.chars.quote, '"');
    EXPECT_EQ(back.font1Name, "Courier");
    EXPECT_TRUE(back.font1Italic);
    EXPECT_EQ(back.subEdit, 3);
    EXPECT_TRUE(back.singleton);
    EXPECT_TRUE(back.maximized);
    EXPECT_EQ(back.scriptHost, "cscript");
    EXPECT_EQ(back.undoMemoryMB, 512);
    // 512 MB shifted by 20 bits is 536870912 bytes.
    EXPECT_EQ(UndoMemoryBytes(back), size_t{512} << 20);
    // Maximized frame: four zeros; no active table leaves Maximized alone.
    WriteExitSettings(st, s, true, std::nullopt);
    // X held 10 from the first write, so a 0 here shows that it was overwritten.
    EXPECT_EQ(st.ints["X"], 0);
    EXPECT_EQ(st.ints["CX"], 0);
    EXPECT_EQ(st.ints["Maximized"], 1);
    // Without SavePos the position is neither written nor read.
    MapStore st2;
    s.savePos = false;
    WriteExitSettings(st2, s, false, false);
    // Uses count because operator[] would insert the key it is looking for.
    EXPECT_EQ(st2.ints.count("X"), 0u);
}

TEST(SettingsTest, FramePlacement) {
    Settings s;
    s.savePos = true;
    // Four zeros are what the exit write stores for a maximized frame, and they are read here as
    // that state.
    s.x = s.y = s.cx = s.cy = 0;
    EXPECT_EQ(DecideFramePlacement(s, 1920, 1080), FramePlacement::Maximized);
    s.x = 100, s.y = 50, s.cx = 800, s.cy = 600;
    EXPECT_EQ(DecideFramePlacement(s, 1920, 1080), FramePlacement::Move);
    // The limit is 1920 - 10 = 1910, so 1911 is one too far.
    s.x = 1911;  // beyond screen width - 10
    EXPECT_EQ(DecideFramePlacement(s, 1920, 1080), FramePlacement::System);
    // The position is fine again, but a width of 2000 exceeds the 1920 of the screen.
    s.x = 100, s.cx = 2000;
    EXPECT_EQ(DecideFramePlacement(s, 1920, 1080), FramePlacement::System);
    s.cx = 800;
    // The same rectangle gave Move above; with savePos off it is not used.
    s.savePos = false;
    EXPECT_EQ(DecideFramePlacement(s, 1920, 1080), FramePlacement::System);
}

}  // namespace
