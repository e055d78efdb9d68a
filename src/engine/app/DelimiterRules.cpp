#include "app/DelimiterRules.h"

namespace mirelo {

bool DelimitersValid(const std::string& data, const std::string& header, const std::string& quote) {
    if (data.empty() || header.empty()) return false;
    if (data[0] == header[0]) return false;
    if (!quote.empty() && (quote[0] == data[0] || quote[0] == header[0])) return false;
    // A line break or NUL as a separator would break every line of the file apart.
    for (const std::string* s : {&data, &header, &quote})
        if (!s->empty() && ((*s)[0] == '\n' || (*s)[0] == '\r' || (*s)[0] == '\0')) return false;
    return true;
}

FormatChars DelimitersFromBoxes(const std::string& data, const std::string& header, const std::string& quote) {
    FormatChars c;
    c.delimiter = data.empty() ? ';' : data[0];
    c.headerDelimiter = header.empty() ? ':' : header[0];
    c.quote = quote.empty() ? 0 : quote[0];
    return c;
}

}  // namespace mirelo
