/*
 * Applies one-character patterns that change a whole field, and supplies their help text and the
 * range to highlight. kPatterns is the one list behind both the validity test and the help box,
 * but ApplyPattern and PatternSelection switch on the characters themselves. A new pattern
 * therefore needs a table entry and a case in those functions.
 */
#include "engine/search/text/SearchPatterns.h"

#include "engine/base/Messages.h"
#include "engine/base/Strings.h"
#include "engine/search/text/AsciiCase.h"

namespace mirelo {
namespace {

struct PatternEntry {
    char pattern;
    StrId help;
};

// In the order of the help box.
constexpr PatternEntry kPatterns[] = {
    {'^', S_PATTERN_BEGINNING}, {'$', S_PATTERN_END},   {'*', S_PATTERN_WHOLE},
    {'>', S_PATTERN_UPPER},     {'<', S_PATTERN_LOWER}, {'|', S_PATTERN_CAPITAL},
};

}  // namespace

bool IsValidPattern(std::string_view text) {
    if (text.size() != 1) return false;
    for (const PatternEntry& e : kPatterns)
        if (e.pattern == text[0]) return true;
    return false;
}

std::string ApplyPattern(std::string_view field, std::string_view pattern, std::string_view replacement) {
    // An unknown pattern gives the field back unchanged, and the test also guarantees that
    // pattern[0] exists.
    if (!IsValidPattern(pattern)) return std::string(field);
    std::string out;
    switch (pattern[0]) {
        case '^':
            out.reserve(replacement.size() + field.size());
            out.append(replacement).append(field);
            return out;
        case '$':
            out.reserve(replacement.size() + field.size());
            out.append(field).append(replacement);
            return out;
        case '*':
            return std::string(replacement);
        default:
            break;
    }
    out.assign(field);
    if (pattern[0] == '>') {
        for (char& c : out) c = static_cast<char>(UpperAscii(static_cast<unsigned char>(c)));
        return out;
    }
    // Both '<' and '|' come through here. Capital case needs the rest of each word lowered first:
    // "o'NEIL" becomes "o'neil", then "O'Neil".
    for (char& c : out) c = static_cast<char>(LowerAscii(static_cast<unsigned char>(c)));
    if (pattern[0] == '|') {
        for (size_t i = 0; i < out.size(); ++i) {
            bool starts = i == 0;
            if (!starts) {
                unsigned char prev = static_cast<unsigned char>(out[i - 1]);
                // Digits do not start a word, so "3D x-ray" becomes "3d X-Ray". The previous byte
                // may already have been raised, which changes nothing because either case counts
                // as a letter.
                starts = prev < 0x80 && !IsAsciiLetter(prev) && !(prev >= '0' && prev <= '9');
            }
            if (starts) out[i] = static_cast<char>(UpperAscii(static_cast<unsigned char>(out[i])));
        }
    }
    return out;
}

std::string PatternHelpText() {
    std::string out;
    for (size_t i = 0; i < std::size(kPatterns); ++i) {
        // Index 3 is '>', the first case pattern; reordering kPatterns means adjusting this
        // number.
        if (i > 0) out += i == 3 ? "\n\n" : "\n";
        out += kPatterns[i].pattern;
        out += '\t';
        out += Str(kPatterns[i].help);
    }
    return out;
}

void ShowPatternHelp(IMessages& m) {
    ShowOk(m, PatternHelpText(), Str(S_PATTERN_HELP_CAPTION), MsgIcon::Information);
}

TextRange PatternSelection(std::string_view pattern, size_t fieldLength) {
    // The zero length must be caught here, or fieldLength - 1 for '$' would wrap. A length of 5
    // gives {4, 1}.
    if (pattern.size() != 1 || fieldLength == 0) return {};
    switch (pattern[0]) {
        case '^':
            return {0, 1};
        case '$':
            return {fieldLength - 1, 1};
        case '*':
            return {0, fieldLength};
        default:
            return {};
    }
}

}  // namespace mirelo
