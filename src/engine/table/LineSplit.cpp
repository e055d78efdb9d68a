/*
 * Cuts delimited text into records and records into fields; no state is kept between calls,
 * positions travel through the callers' references. FindLineEnd finds single lines, and
 * FindRecordEnd starts from it and walks the fields to see whether a quoted one carries the record
 * further. NextFieldInto takes one field off a line, and the splitting functions go through it
 * whenever quoting is on. FindRecordEnd repeats its tests for opening and closing quotes, so a
 * change to them belongs in both.
 */
#include "engine/table/LineSplit.h"

namespace mirelo {

namespace {

void AppendReduced(std::string_view text, char quote, std::string& out) {
    for (size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        if (text[i] == quote && i + 1 < text.size() && text[i + 1] == quote) ++i;
    }
}

bool IsTrailingSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

std::string ReduceDoubledQuotes(std::string_view text, char quote) {
    std::string out;
    out.reserve(text.size());
    AppendReduced(text, quote, out);
    return out;
}

void NextFieldInto(std::string_view line, size_t& pos, char delimiter, char quote, std::string& out) {
    const size_t n = line.size();
    if (pos >= n) {
        pos = n;
        return;
    }
    // Only a quote in the field's first position opens quoting, and only one before a delimiter or
    // the line's end closes it. In "a""b",c the pair at 2 is jumped over, the quote at 5 closes,
    // the field is a"b and pos becomes 7.
    if (quote != 0 && line[pos] == quote) {
        size_t j = pos + 1;
        while (j < n) {
            if (line[j] == quote) {
                if (j + 1 == n || line[j + 1] == delimiter) {
                    AppendReduced(line.substr(pos + 1, j - pos - 1), quote, out);
                    // A closing quote that ends the line has no delimiter after it, so j + 2 would
                    // be n + 1.
                    pos = j + 2 > n ? n : j + 2;
                    return;
                }
                if (line[j + 1] == quote) {
                    j += 2;
                    continue;
                }
            }
            ++j;
        }
        // No closing quote: the rest of the line, opening quote included.
        AppendReduced(line.substr(pos), quote, out);
        pos = n;
        return;
    }
    size_t d = line.find(delimiter, pos);
    if (d == std::string_view::npos) {
        out.append(line.substr(pos));
        pos = n;
    } else {
        out.append(line.substr(pos, d - pos));
        pos = d + 1;
    }
}

std::string NextField(std::string_view line, size_t& pos, char delimiter, char quote) {
    std::string out;
    NextFieldInto(line, pos, delimiter, quote, out);
    return out;
}

std::vector<std::string> SplitLine(std::string_view line, char delimiter, char quote) {
    std::vector<std::string> fields;
    size_t pos = 0;
    while (pos < line.size()) fields.push_back(NextField(line, pos, delimiter, quote));
    return fields;
}

void SplitToColumns(std::string_view line, std::vector<std::string>& fields, size_t n, char delimiter,
                    char quote) {
    if (n == 0) n = 1;
    fields.resize(n);
    for (auto& f : fields) f.clear();
    size_t pos = 0;
    if (quote != 0) {
        size_t col = 0;
        while (pos < line.size()) {
            if (col < n) {
                NextFieldInto(line, pos, delimiter, quote, fields[col]);
                ++col;
            } else {
                // With n = 2 the line a,b,c gives a and b,c; a quoted field joined on here has
                // lost its enclosing quotes.
                fields[n - 1].push_back(delimiter);
                NextFieldInto(line, pos, delimiter, quote, fields[n - 1]);
            }
        }
        return;
    }
    for (size_t col = 0; col + 1 < n; ++col) {
        size_t d = line.find(delimiter, pos);
        if (d == std::string_view::npos) {
            if (pos < line.size()) fields[col].assign(line.substr(pos));
            return;
        }
        fields[col].assign(line.substr(pos, d - pos));
        pos = d + 1;
    }
    // White space is trimmed before delimiters, one pass each: with the delimiter ; the rest "x;;
    // " becomes "x", but "x; ;" becomes "x; ".
    std::string_view rest = pos < line.size() ? line.substr(pos) : std::string_view{};
    while (!rest.empty() && IsTrailingSpace(rest.back())) rest.remove_suffix(1);
    while (!rest.empty() && rest.back() == delimiter) rest.remove_suffix(1);
    fields[n - 1].assign(rest);
}

void FindLineEnd(std::string_view text, size_t pos, bool loneCr, size_t& end, size_t& next) {
    const size_t n = text.size();
    if (pos > n) pos = n;
    if (loneCr) {
        size_t b = text.find_first_of("\r\n", pos);
        if (b == std::string_view::npos) {
            end = next = n;
        } else if (text[b] == '\n') {
            end = b;
            next = b + 1;
        } else {
            end = b;
            next = b + 1 < n && text[b + 1] == '\n' ? b + 2 : b + 1;
        }
        return;
    }
    size_t b = text.find('\n', pos);
    if (b == std::string_view::npos) {
        end = next = n;
        return;
    }
    // Without the test against pos, a CR just before the starting position would put end before
    // pos.
    end = b > pos && text[b - 1] == '\r' ? b - 1 : b;
    next = b + 1;
}

bool MaySpanLines(char delimiter, char quote) {
    return quote != 0 && quote != '\r' && quote != '\n' && delimiter != '\r' && delimiter != '\n' &&
           delimiter != quote;
}

RecordSpan FindRecordEnd(std::string_view text, size_t pos, char delimiter, char quote, size_t columns,
                         bool loneCr, size_t& end, size_t& next, size_t& lines) {
    // The caller's values describe the first line from here on; each early return below leaves
    // them so, because the search further down works on copies.
    FindLineEnd(text, pos, loneCr, end, next);
    lines = 1;
    if (columns == 0 || !MaySpanLines(delimiter, quote)) return RecordSpan::OneLine;
    size_t lineEnd = end, lineNext = next, count = 1, fields = 0;
    bool spanned = false;
    size_t p = pos;
    while (p < lineEnd) {
        ++fields;
        if (text[p] == quote) {
            size_t j = p + 1;
            // A stray quote on the first line clears this but the scan goes on, since a closing
            // quote may still follow on the same line.
            bool clean = true;
            for (;;) {
                if (j >= lineEnd) {
                    // The line ends inside the quoted field.
                    if (!clean || lineNext >= text.size()) return RecordSpan::OneLine;
                    // Tested before the next line is taken, so a record of 1000 lines passes and a
                    // 1001st is refused.
                    if (count >= kMaxQuotedLines || lineNext - pos > kMaxQuotedBytes)
                        return RecordSpan::Abandoned;
                    j = lineNext;
                    FindLineEnd(text, j, loneCr, lineEnd, lineNext);
                    ++count;
                    spanned = true;
                    continue;
                }
                if (text[j] == quote) {
                    if (j + 1 == lineEnd || text[j + 1] == delimiter) {
                        p = j + 1 == lineEnd ? lineEnd : j + 2;
                        break;
                    }
                    if (text[j + 1] == quote) {
                        j += 2;
                        continue;
                    }
                    if (spanned) return RecordSpan::OneLine;
                    clean = false;
                }
                ++j;
            }
        } else {
            size_t d = text.find(delimiter, p);
            p = d == std::string_view::npos || d >= lineEnd ? lineEnd : d + 1;
        }
        // Too many fields matter only once lines were joined; a record on one line may have more
        // than the header.
        if (spanned && fields > columns) return RecordSpan::Abandoned;
    }
    if (!spanned) return RecordSpan::OneLine;
    end = lineEnd;
    next = lineNext;
    lines = count;
    return RecordSpan::Lines;
}

}  // namespace mirelo
