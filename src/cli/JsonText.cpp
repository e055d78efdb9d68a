/*
 * Writes bytes as a quoted JSON string that is valid UTF-8 whatever the input, by encoding every
 * byte as a character of its own.
 */
#include "cli/JsonText.h"

namespace mirelo::cli {

void AppendJsonBytes(std::string& out, std::string_view bytes) {
    static const char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (char ch : bytes) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and
        // fail the range tests.
        unsigned char b = static_cast<unsigned char>(ch);
        // Two-byte UTF-8: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
        if (b >= 0x80) {
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        } else if (b == '"' || b == '\\') {
            out.push_back('\\');
            out.push_back(ch);
        } else if (b < 0x20) {
            switch (b) {
                case '\n':
                    out.append("\\n");
                    break;
                case '\r':
                    out.append("\\r");
                    break;
                case '\t':
                    out.append("\\t");
                    break;
                default:
                    out.append("\\u00");
                    out.push_back(kHex[b >> 4]);
                    out.push_back(kHex[b & 15]);
            }
        } else {
            out.push_back(ch);
        }
    }
    out.push_back('"');
}

}  // namespace mirelo::cli
