/*
 * Turns a record into delimited text by appending to the caller's string, which is not cleared
 * first; FormatRecord puts the delimiters between the fields and leaves each field's quoting to
 * AppendQuotedField.
 */
#include "engine/table/FormatRecord.h"

#include <cstring>

namespace mirelo {

void AppendQuotedField(std::string& out, std::string_view text, char delimiter, char quote) {
    if (quote == 0) {
        out.append(text);
        return;
    }
    bool hasQuote = text.find(quote) != std::string_view::npos;
    // A line break is kept inside quotes, so the record reads back as one.
    bool enclose = !text.empty() && (hasQuote || text.find(delimiter) != std::string_view::npos ||
                                     text.find_first_of("\r\n") != std::string_view::npos);
    if (enclose) out.push_back(quote);
    // With the quote ", the text a"b comes out as "a""b"; a text without a quote inside needs no
    // doubling and is appended in one piece.
    if (hasQuote) {
        for (char c : text) {
            out.push_back(c);
            if (c == quote) out.push_back(quote);
        }
    } else {
        out.append(text);
    }
    if (enclose) out.push_back(quote);
}

void FormatRecord(std::string& out, const Record& record, int count, char delimiter, char quote,
                  const std::vector<int>* order) {
    for (int p = 0; p < count; ++p) {
        if (p > 0) out.push_back(delimiter);
        size_t c = order ? static_cast<size_t>((*order)[static_cast<size_t>(p)]) : static_cast<size_t>(p);
        AppendQuotedField(out, record.Field(c), delimiter, quote);
    }
}

}  // namespace mirelo
