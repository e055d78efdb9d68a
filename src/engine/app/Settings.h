#pragma once
// The program's settings: names, defaults and the ranges they are read into.
// The GUI keeps them in its per-user store; the engine only sees an abstract
// key-value store, so the read and write rules are testable without one.
#include <cstddef>
#include <optional>
#include <string>

#include "engine/base/FormatChars.h"
#include "engine/edit/TableScript.h"
#include "engine/print/PrintColors.h"

namespace mirelo {

// A flat store of named integers and texts (one section).
class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;
    virtual std::optional<long long> ReadInt(const std::string& name) const = 0;
    virtual std::optional<std::string> ReadString(const std::string& name) const = 0;
    virtual void WriteInt(const std::string& name, long long value) = 0;
    virtual void WriteString(const std::string& name, const std::string& value) = 0;
};

inline constexpr int kDefaultMaxMRU = 4;
inline constexpr int kMaxMRULimit = 9;
inline constexpr int kMinFontPoints = 8;
inline constexpr int kMaxFontPoints = 36;
inline constexpr const char* kDefaultFontName = "Arial";
inline constexpr int kDefaultFontPoints = 9;
// The undo history's memory per table, in MB; 0 leaves the table its own limit (a
// quarter of its file or 256 MB, whichever is larger).
inline constexpr int kMaxUndoMemoryMB = 1 << 20;
inline constexpr const char* kEncodingUtf8 = "UTF-8";
inline constexpr const char* kEncodingWindows1252 = "Windows-1252";

struct Settings {
    int maxMRU = kDefaultMaxMRU;
    bool singleton = false;
    bool savePos = false;
    int x = -1, y = -1, cx = -1, cy = -1;
    bool maximized = false;  // the first document window opens maximized
    FormatChars chars;       // Delim, HDelim, Quote
    int subEdit = 0;         // double-click action 0..5
    int subEdit2 = 0;        // Alt + double-click action
    bool docButBar = true;
    int europeDate = 1;  // 0 "MM-DD-YYYY", 1 "DD-MM-YYYY"
    int europeTime = 1;  // 0 "12h", 1 "24h"
    bool autoCompletion = false;
    bool autoCompletionCS = false;
    PrintColors colors;
    bool defaultFont = true;
    std::string font1Name = kDefaultFontName;
    int font1Height = kDefaultFontPoints;  // points
    int font1Weight = 0;                   // 0 default, 400 normal, 700 bold
    bool font1Italic = false;
    std::string encoding = kEncodingUtf8;         // text encoding of table bytes
    std::string scriptHost = kDefaultScriptHost;  // program that runs table scripts
    int undoMemoryMB = 0;                         // 0..kMaxUndoMemoryMB, 0: the table's own limit
};

// The bytes a table's history may hold by the settings (0: the table's own limit).
size_t UndoMemoryBytes(const Settings& s);

// MaxMRU as start-up and Preferences read it: 0..9, anything else 4.
int ReadMaxMRU(const ISettingsStore& store);

// Everything the frame reads when it is created (the position only when SavePos is set).
Settings ReadSettings(const ISettingsStore& store);

// What the frame writes when it closes. `frameMaximized` writes the position as four
// zeros; `activeChildMaximized` is written to Maximized when a table is active.
void WriteExitSettings(ISettingsStore& store, const Settings& s, bool frameMaximized,
                       std::optional<bool> activeChildMaximized);

// What the Preferences dialog writes at once on OK.
void WritePreferences(ISettingsStore& store, const Settings& s);

// Where the frame goes at start from the saved position (SavePos on).
enum class FramePlacement { System, Move, Maximized };
FramePlacement DecideFramePlacement(const Settings& s, int screenWidth, int screenHeight);

// Clamp helpers shared by the dialogs.
int ClampAction(long long v);                            // 0..5, else 0
int ClampFontPoints(long long v);                        // 8..36
std::string NormalizeEncoding(const std::string& name);  // UTF-8 unless Windows-1252

}  // namespace mirelo
