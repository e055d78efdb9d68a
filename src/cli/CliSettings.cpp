/*
 * Starts from the default format characters and overwrites them with valid entries found in the
 * [Settings] group of the settings file. No environment variable, no readable file or a bad value
 * is not an error: the defaults simply stay.
 */
#include "cli/CliSettings.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace mirelo::cli {

namespace {

// A stored character is its code as a number (59 for ';'); 0 means none.
bool ParseStoredChar(const std::string& value, char& out) {
    // strtol would turn an empty value into 0 with nothing left over, which would pass for "none".
    if (value.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(value.c_str(), &end, 10);
    if (end && *end == '\0' && v >= 0 && v <= 255) {
        out = static_cast<char>(v);
        return true;
    }
    return false;
}

}  // namespace

FormatChars StoredFormatChars() {
    FormatChars chars;
    std::string base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = std::string(h) + "/.config";
    else
        return chars;
    std::ifstream in(base + "/Corvanth/Mirelo.conf");
    if (!in) return chars;
    std::string line, group;
    while (std::getline(in, line)) {
        // With a CR left on, "[Settings]" would not match and "59" would fail the end test.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') {
            group = line;
            continue;
        }
        if (group != "[Settings]") continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        char c = 0;
        if (!ParseStoredChar(value, c)) continue;
        // Only the quote may be 0; a delimiter must exist, so 0 keeps its default.
        if (key == "Delim" && c != 0)
            chars.delimiter = c;
        else if (key == "HDelim" && c != 0)
            chars.headerDelimiter = c;
        else if (key == "Quote")
            chars.quote = c;
    }
    return chars;
}

}  // namespace mirelo::cli
