/*
 * Copies text in runs between the bytes of a ByteSet and writes a substitute for each byte found.
 * The sets alone decide what is escaped; HTML and XML share the one loop in AppendEscaped.
 */
#include "engine/export/MarkupEscape.h"

#include "engine/export/ByteScan.h"

namespace mirelo {

namespace {

void AppendEscaped(std::string& out, std::string_view text, const ByteSet& special) {
    const char* p = text.data();
    const char* end = p + text.size();
    for (;;) {
        const char* s = special.Find(p, end);
        // Copies the run before the special byte: "a<b" goes out as "a", "&lt;" and "b".
        out.append(p, s);
        if (s == end) return;
        switch (*s) {
            case '&':
                out.append("&amp;");
                break;
            case '<':
                out.append("&lt;");
                break;
            case '>':
                out.append("&gt;");
                break;
            case '"':
                out.append("&quot;");
                break;
            case '\n':
                out.append("\r\n");
                break;
            default:
                // Reached by set members without a case of their own, here the control characters
                // from XmlSpecial.
                out.push_back('?');
                break;
        }
        p = s + 1;
    }
}

ByteSet XmlSpecial() {
    ByteSet set{'&', '<', '>', '\n'};
    // Starts at 0, so a zero byte inside a field is replaced too. Tab and carriage return stay out
    // of the set and are copied.
    for (int c = 0; c < 0x20; ++c)
        if (c != '\t' && c != '\n' && c != '\r') set.Add(static_cast<char>(c));
    return set;
}

}  // namespace

void AppendMarkupEscaped(std::string& out, std::string_view text, bool attribute) {
    static const ByteSet kContent{'&', '<', '>', '\n'};
    static const ByteSet kAttribute{'&', '<', '>', '\n', '"'};
    AppendEscaped(out, text, attribute ? kAttribute : kContent);
}

const ByteSet& XmlSpecialBytes() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const ByteSet kXml = XmlSpecial();
    return kXml;
}

void AppendXmlText(std::string& out, std::string_view text) { AppendEscaped(out, text, XmlSpecialBytes()); }

}  // namespace mirelo
