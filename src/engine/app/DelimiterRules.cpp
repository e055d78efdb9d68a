#include "engine/app/DelimiterRules.h"

#include "engine/base/Strings.h"

namespace mirelo {

namespace {

bool LineBreakOrNul(char c) { return c == '\n' || c == '\r' || c == '\0'; }

// Widths and sort kinds are written as signed decimals inside header fields and the
// companion file: such a character as a delimiter would cut them apart.
bool NumberChar(char c) { return c == '-' || (c >= '0' && c <= '9'); }

}  // namespace

int DelimiterProblem(const std::string& data, const std::string& header, const std::string& quote) {
    if (data.empty() || header.empty()) return S_DELIMITER_MISSING;
    // A line break or NUL as a separator would break every line of the file apart.
    for (const std::string* s : {&data, &header, &quote})
        if (!s->empty() && LineBreakOrNul((*s)[0])) return S_DELIMITER_LINE_BREAK;
    if (data[0] == header[0]) return S_DELIMITERS_EQUAL;
    if (!quote.empty() && (quote[0] == data[0] || quote[0] == header[0])) return S_QUOTE_IS_DELIMITER;
    if (NumberChar(data[0]) || NumberChar(header[0])) return S_DELIMITER_NUMBER_SIGN;
    return 0;
}

bool DelimitersValid(const std::string& data, const std::string& header, const std::string& quote) {
    return DelimiterProblem(data, header, quote) == 0;
}

FormatChars DelimitersFromBoxes(const std::string& data, const std::string& header,
                                const std::string& quote) {
    FormatChars c;
    c.delimiter = data.empty() ? ';' : data[0];
    c.headerDelimiter = header.empty() ? ':' : header[0];
    c.quote = quote.empty() ? 0 : quote[0];
    return c;
}

int DelimiterProblem(const FormatChars& chars) {
    std::string quote = chars.quote ? std::string(1, chars.quote) : std::string();
    return DelimiterProblem(std::string(1, chars.delimiter), std::string(1, chars.headerDelimiter), quote);
}

}  // namespace mirelo
