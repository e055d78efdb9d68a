/*
 * Loads the program's settings from a key-value store, replacing missing or out-of-range values,
 * and writes them back in two separate groups: one when the frame closes, one when the preferences
 * are accepted. Narrowing to int happens after the range checks, so a huge stored number cannot
 * wrap into a valid one. The saved position makes a round trip: closing a maximized frame stores
 * four zeros, which the next start reads and DecideFramePlacement turns back into a maximized
 * frame.
 */
#include "engine/app/Settings.h"

#include <algorithm>

#include "engine/app/DelimiterRules.h"

namespace mirelo {

namespace {

// The default stands in only for a missing value. A stored 0 is kept, and range checks are left to
// the callers.
long long IntOr(const ISettingsStore& st, const char* name, long long def) {
    auto v = st.ReadInt(name);
    return v ? *v : def;
}

// Any stored number but 0 reads as true, including negative ones.
bool FlagOr(const ISettingsStore& st, const char* name, bool def) {
    return IntOr(st, name, def ? 1 : 0) != 0;
}

// A stored value such as 7 becomes 0, while a missing one takes the default passed to IntOr, which
// is 1 for both callers.
int ZeroOrOne(long long v) { return (v == 0 || v == 1) ? static_cast<int>(v) : 0; }

// Accepts 24-bit values. 0x1000000 is one too many and gives the default colour, not a cut-off
// one.
uint32_t ColourOr(const ISettingsStore& st, const char* name, uint32_t def) {
    long long v = IntOr(st, name, def);
    if (v < 0 || v > 0xFFFFFF) return def;
    return static_cast<uint32_t>(v);
}

// A stored character code; outside 1..255 it is not a character.
char CharOr(const ISettingsStore& st, const char* name, char def, bool zeroAllowed) {
    // The cast keeps a default above 127 from turning negative where char is signed. A stored 0 is
    // taken as "none" if zeroAllowed is set, as for the quote; for a delimiter it falls back to
    // the default.
    long long v = IntOr(st, name, static_cast<unsigned char>(def));
    if (v == 0 && zeroAllowed) return 0;
    if (v < 1 || v > 255) return def;
    return static_cast<char>(static_cast<unsigned char>(v));
}

// An absurd value becomes -1, not the nearest limit, and DecideFramePlacement then refuses the
// position. Smaller negative values pass through here and are refused there as well.
int ClampPosition(long long v) {
    if (v < -1000000 || v > 1000000) return -1;
    return static_cast<int>(v);
}

}  // namespace

int ClampAction(long long v) { return (v < 0 || v > 5) ? 0 : static_cast<int>(v); }

// Goes to the nearest limit, unlike ClampAction: 100 becomes 36 and 3 becomes 8.
int ClampFontPoints(long long v) {
    return static_cast<int>(std::clamp<long long>(v, kMinFontPoints, kMaxFontPoints));
}

// The match is exact, so another spelling or case of the name, or an empty text, gives UTF-8.
std::string NormalizeEncoding(const std::string& name) {
    return name == kEncodingWindows1252 ? std::string(kEncodingWindows1252) : std::string(kEncodingUtf8);
}

// Out of range means the default, not the limit: 12 gives 4, not 9. A stored 0 is valid and keeps
// RecentFiles empty.
int ReadMaxMRU(const ISettingsStore& store) {
    long long v = IntOr(store, "MaxMRU", kDefaultMaxMRU);
    return (v < 0 || v > kMaxMRULimit) ? kDefaultMaxMRU : static_cast<int>(v);
}

Settings ReadSettings(const ISettingsStore& st) {
    Settings s;
    s.maxMRU = ReadMaxMRU(st);
    s.singleton = FlagOr(st, "Singleton", false);
    s.savePos = FlagOr(st, "SavePos", false);
    if (s.savePos) {
        s.x = ClampPosition(IntOr(st, "X", -1));
        s.y = ClampPosition(IntOr(st, "Y", -1));
        s.cx = ClampPosition(IntOr(st, "CX", -1));
        s.cy = ClampPosition(IntOr(st, "CY", -1));
    }
    s.maximized = FlagOr(st, "Maximized", false);
    s.subEdit = ClampAction(IntOr(st, "SubEdit", 0));
    s.subEdit2 = ClampAction(IntOr(st, "SubEdit2", 0));
    s.docButBar = FlagOr(st, "DocButBar", true);

    FormatChars c;
    c.delimiter = CharOr(st, "Delim", ';', false);
    c.headerDelimiter = CharOr(st, "HDelim", ':', false);
    c.quote = CharOr(st, "Quote", 0, true);
    // A store edited by hand can hold a pair the Delimiters dialog never accepts; such a
    // pair would make every file read back wrong, so the defaults stand in for it.
    if (DelimiterProblem(c) != 0) c = FormatChars{};
    s.chars = c;

    s.europeDate = ZeroOrOne(IntOr(st, "EuropeDate", 1));
    s.europeTime = ZeroOrOne(IntOr(st, "EuropeTime", 1));
    s.autoCompletion = FlagOr(st, "AutoCompletion", false);
    s.autoCompletionCS = FlagOr(st, "AutoCompletionCS", false);
    PrintColors d;
    s.colors.backOdd = ColourOr(st, "BackOdd", d.backOdd);
    s.colors.backEven = ColourOr(st, "BackEven", d.backEven);
    s.colors.backHead = ColourOr(st, "BackHead", d.backHead);
    s.colors.foreOdd = ColourOr(st, "ForeOdd", d.foreOdd);
    s.colors.foreEven = ColourOr(st, "ForeEven", d.foreEven);
    s.colors.foreHead = ColourOr(st, "ForeHead", d.foreHead);

    s.defaultFont = FlagOr(st, "DefaultFont", true);
    // With the default font on, the stored font keys are ignored and the struct's own defaults
    // stay.
    if (!s.defaultFont) {
        auto name = st.ReadString("Font1Name");
        if (name && !name->empty()) s.font1Name = *name;
        s.font1Height = ClampFontPoints(IntOr(st, "Font1Height", kDefaultFontPoints));
        long long w = IntOr(st, "Font1Weight", 0);
        s.font1Weight = (w < 0 || w > 1000) ? 0 : static_cast<int>(w);
        s.font1Italic = FlagOr(st, "Font1Italic", false);
    }
    auto enc = st.ReadString("Encoding");
    s.encoding = NormalizeEncoding(enc ? *enc : std::string());
    auto host = st.ReadString("ScriptHost");
    if (host && !host->empty()) s.scriptHost = *host;
    const long long undo = IntOr(st, "UndoMemory", 0);
    // Too large a value falls back to 0, the table's own limit, where WritePreferences would clamp
    // it to the maximum.
    s.undoMemoryMB = undo < 0 || undo > kMaxUndoMemoryMB ? 0 : static_cast<int>(undo);
    return s;
}

// Keys are skipped, not cleared, when they don't apply: the position without savePos, Maximized
// without an active table, and the font details while the default font is on. Their earlier stored
// values survive.
void WriteExitSettings(ISettingsStore& st, const Settings& s, bool frameMaximized,
                       std::optional<bool> activeChildMaximized) {
    if (s.savePos) {
        st.WriteInt("X", frameMaximized ? 0 : s.x);
        st.WriteInt("Y", frameMaximized ? 0 : s.y);
        st.WriteInt("CX", frameMaximized ? 0 : s.cx);
        st.WriteInt("CY", frameMaximized ? 0 : s.cy);
    }
    // Without the cast, a signed char holding byte 233 would be stored as -23, and CharOr would
    // refuse it at the next start.
    st.WriteInt("Delim", static_cast<unsigned char>(s.chars.delimiter));
    st.WriteInt("HDelim", static_cast<unsigned char>(s.chars.headerDelimiter));
    st.WriteInt("Quote", static_cast<unsigned char>(s.chars.quote));
    if (activeChildMaximized) st.WriteInt("Maximized", *activeChildMaximized ? 1 : 0);
    st.WriteInt("AutoCompletion", s.autoCompletion ? 1 : 0);
    st.WriteInt("AutoCompletionCS", s.autoCompletionCS ? 1 : 0);
    st.WriteInt("BackOdd", s.colors.backOdd);
    st.WriteInt("BackEven", s.colors.backEven);
    st.WriteInt("BackHead", s.colors.backHead);
    st.WriteInt("ForeOdd", s.colors.foreOdd);
    st.WriteInt("ForeEven", s.colors.foreEven);
    st.WriteInt("ForeHead", s.colors.foreHead);
    st.WriteInt("DefaultFont", s.defaultFont ? 1 : 0);
    if (!s.defaultFont) {
        st.WriteString("Font1Name", s.font1Name);
        st.WriteInt("Font1Height", s.font1Height);
        st.WriteInt("Font1Weight", s.font1Weight);
        st.WriteInt("Font1Italic", s.font1Italic ? 1 : 0);
    }
}

// Shares no key with WriteExitSettings, so neither call overwrites what the other stored.
void WritePreferences(ISettingsStore& st, const Settings& s) {
    st.WriteInt("SavePos", s.savePos ? 1 : 0);
    st.WriteInt("DocButBar", s.docButBar ? 1 : 0);
    st.WriteInt("Singleton", s.singleton ? 1 : 0);
    st.WriteInt("MaxMRU", s.maxMRU);
    st.WriteInt("SubEdit", s.subEdit);
    st.WriteInt("SubEdit2", s.subEdit2);
    st.WriteInt("EuropeDate", s.europeDate);
    st.WriteInt("EuropeTime", s.europeTime);
    st.WriteString("Encoding", NormalizeEncoding(s.encoding));
    st.WriteString("ScriptHost", s.scriptHost.empty() ? std::string(kDefaultScriptHost) : s.scriptHost);
    st.WriteInt("UndoMemory", std::clamp(s.undoMemoryMB, 0, kMaxUndoMemoryMB));
}

size_t UndoMemoryBytes(const Settings& s) {
    // Shifting by 20 turns MB into bytes: 3 gives 3145728. The cast comes first because an int
    // would overflow from 2048 MB on.
    return static_cast<size_t>(std::clamp(s.undoMemoryMB, 0, kMaxUndoMemoryMB)) << 20;
}

FramePlacement DecideFramePlacement(const Settings& s, int screenWidth, int screenHeight) {
    if (!s.savePos) return FramePlacement::System;
    // Four zeros are the mark of a frame closed while maximized. Without this test they would fail
    // the cx > 0 check below and end as System.
    if (s.x == 0 && s.y == 0 && s.cx == 0 && s.cy == 0) return FramePlacement::Maximized;
    // The top left corner must lie on the screen, more than 10 pixels from the right and bottom
    // edges: on a width of 1920, x may be at most 1909. The size may not exceed the screen, though
    // the frame may still reach past an edge. Unset values of -1 fail here.
    if (s.x >= 0 && s.x < screenWidth - 10 && s.y >= 0 && s.y < screenHeight - 10 && s.cx > 0 &&
        s.cx <= screenWidth && s.cy > 0 && s.cy <= screenHeight)
        return FramePlacement::Move;
    return FramePlacement::System;
}

}  // namespace mirelo
