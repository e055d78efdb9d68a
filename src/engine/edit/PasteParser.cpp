/*
 * Cuts pasted text into records and a record into fields. The records are views into the caller's
 * text, which must outlive them, while SplitPasteFields makes copies.
 */
#include "engine/edit/PasteParser.h"

#include "engine/table/LineSplit.h"

namespace mirelo {

std::vector<std::string_view> SplitPasteLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;  // CR LF is one break
        start = i + 1;
    }
    if (start < n) lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string_view> SplitPasteRecords(std::string_view text, char separator, char quote,
                                                size_t columns) {
    // Without a possible multi-line field, or without columns to count, plain line splitting is
    // enough.
    if (columns == 0 || !MaySpanLines(separator, quote)) return SplitPasteLines(text);
    std::vector<std::string_view> records;
    size_t pos = 0, end = 0, next = 0, lines = 0;
    while (pos < text.size()) {
        // Sets end to where this record stops and next to where the following one starts; the loop
        // finishes only because next moves past pos.
        FindRecordEnd(text, pos, separator, quote, columns, true, end, next, lines);
        records.push_back(text.substr(pos, end - pos));
        pos = next;
    }
    return records;
}

void SplitPasteFields(std::string_view line, size_t count, char separator, char quote,
                      std::vector<std::string>& fields) {
    // Clears what an earlier line left in the reused vector and makes missing fields empty: "a"
    // with count 3 gives "a", "", "".
    fields.assign(count, std::string());
    size_t pos = 0;
    if (quote != 0) {
        for (size_t c = 0; pos < line.size(); ++c) {
            std::string f = NextField(line, pos, separator, quote);
            // Surplus fields are still read, which moves pos on, but not stored.
            if (c < count) fields[c] = std::move(f);
        }
        return;
    }
    for (size_t c = 0; c < count && pos < line.size(); ++c) {
        size_t d = line.find(separator, pos);
        if (d == std::string_view::npos) {
            fields[c].assign(line.substr(pos));
            pos = line.size();
        } else {
            fields[c].assign(line.substr(pos, d - pos));
            pos = d + 1;
        }
    }
}

}  // namespace mirelo
