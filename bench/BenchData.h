#pragma once
// Deterministic generator of semicolon-delimited tables for the benchmarks and
// for tests that need realistic volume. The same (rows, seed, quoted) always
// gives the same bytes, on every machine.
//
// Columns: Id (integer), Amount (decimal), Name, City, Date (D-M-Y), Time,
// Note (free text of 20-80 characters), Category (low cardinality), Quantity
// (integer, may be negative), Score (decimal). With `quoted`, the text columns
// sometimes hold the delimiter or the quote character and are written quoted
// with the apostrophe, so the file must be read with the quote character '\''.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace mirelo::bench {

// splitmix64: small, fast, and the same everywhere.
class BenchRandom {
public:
    explicit BenchRandom(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint64_t Below(uint64_t n) { return n ? Next() % n : 0; }

private:
    uint64_t state_;
};

inline constexpr std::string_view kBenchHeader = "Id;Amount;Name;City;Date;Time;Note;Category;Quantity;Score";
inline constexpr int kBenchColumns = 10;

namespace detail {

inline constexpr std::string_view kFirstNames[] = {
    "Anna",  "Bruno", "Clara", "David", "Elena", "Felix", "Greta", "Hugo", "Ines",  "Jonas",
    "Karla", "Lukas", "Mira",  "Nils",  "Olga",  "Paul",  "Rosa",  "Sven", "Tanja", "Viktor"};
inline constexpr std::string_view kLastNames[] = {
    "Almeida", "Berger", "Costa",    "Dubois", "Eriksen", "Fischer", "Garcia", "Horvat",
    "Ivanova", "Jansen", "Kowalski", "Larsen", "Moreau",  "Novak",   "Olsen",  "Petrov"};
inline constexpr std::string_view kCities[] = {"Lisbon", "Porto", "Madrid", "Lyon",   "Hamburg", "Graz",
                                               "Ghent",  "Turin", "Krakow", "Bergen", "Tartu",   "Brno",
                                               "Cork",   "Split", "Malmo",  "Basel"};
inline constexpr std::string_view kCategories[] = {"retail", "online", "wholesale", "export", "internal"};
inline constexpr std::string_view kWords[] = {
    "delivery", "late",  "customer", "asked", "for",   "a",       "new",   "invoice",
    "paid",     "cash",  "returned", "two",   "items", "damaged", "box",   "call",
    "back",     "after", "noon",     "order", "split", "into",    "three", "parcels"};

inline void AppendUInt(std::string& out, uint64_t v) {
    char buf[24];
    int n = 0;
    do {
        buf[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    while (n) out.push_back(buf[--n]);
}

inline void AppendTwo(std::string& out, unsigned v) {
    out.push_back(static_cast<char>('0' + v / 10 % 10));
    out.push_back(static_cast<char>('0' + v % 10));
}

inline void AppendDecimal(std::string& out, BenchRandom& r, uint64_t maxWhole) {
    AppendUInt(out, r.Below(maxWhole));
    out.push_back('.');
    AppendTwo(out, static_cast<unsigned>(r.Below(100)));
}

// A text field; with `quoted`, about one in eight holds the delimiter and one
// in sixteen the quote, and is then enclosed with its quotes doubled.
inline void AppendText(std::string& out, std::string_view text, bool quoted, BenchRandom& r) {
    if (!quoted) {
        out.append(text);
        return;
    }
    uint64_t roll = r.Below(16);
    if (roll >= 3) {
        out.append(text);
        return;
    }
    std::string t(text);
    if (roll == 0)
        t.insert(t.size() / 2, "'s");
    else
        t.insert(t.size() / 2, "; ");
    out.push_back('\'');
    for (char c : t) {
        out.push_back(c);
        if (c == '\'') out.push_back('\'');
    }
    out.push_back('\'');
}

}  // namespace detail

// Appends one data line (without line end) for row `i` to `out`.
inline void AppendBenchRow(std::string& out, uint64_t i, BenchRandom& r, bool quoted) {
    using namespace detail;
    AppendUInt(out, i + 1);
    out.push_back(';');
    AppendDecimal(out, r, 100000);
    out.push_back(';');
    std::string name;
    name.append(kFirstNames[r.Below(std::size(kFirstNames))]);
    name.push_back(' ');
    name.append(kLastNames[r.Below(std::size(kLastNames))]);
    AppendText(out, name, quoted, r);
    out.push_back(';');
    out.append(kCities[r.Below(std::size(kCities))]);
    out.push_back(';');
    AppendTwo(out, static_cast<unsigned>(1 + r.Below(28)));
    out.push_back('-');
    AppendTwo(out, static_cast<unsigned>(1 + r.Below(12)));
    out.push_back('-');
    AppendUInt(out, 1990 + r.Below(36));
    out.push_back(';');
    AppendTwo(out, static_cast<unsigned>(r.Below(24)));
    out.push_back(':');
    AppendTwo(out, static_cast<unsigned>(r.Below(60)));
    out.push_back(':');
    AppendTwo(out, static_cast<unsigned>(r.Below(60)));
    out.push_back(';');
    std::string note;
    size_t want = 20 + r.Below(61);
    while (note.size() < want) {
        if (!note.empty()) note.push_back(' ');
        note.append(kWords[r.Below(std::size(kWords))]);
    }
    note.resize(want);
    if (note.back() == ' ') note.back() = '.';
    AppendText(out, note, quoted, r);
    out.push_back(';');
    out.append(kCategories[r.Below(std::size(kCategories))]);
    out.push_back(';');
    if (r.Below(10) == 0) out.push_back('-');
    AppendUInt(out, r.Below(1000));
    out.push_back(';');
    AppendDecimal(out, r, 100);
}

// A whole table: the header line, then `rows` data lines, each ending with CR LF.
inline std::string GenerateTable(size_t rows, uint64_t seed, bool quoted) {
    std::string out;
    out.reserve(rows * 110 + 64);
    out.append(kBenchHeader);
    out.append("\r\n");
    BenchRandom r(seed);
    for (size_t i = 0; i < rows; ++i) {
        AppendBenchRow(out, i, r, quoted);
        out.append("\r\n");
    }
    return out;
}

// Writes the same table to `path` in pieces (so 10M rows need little memory).
// Returns the number of bytes written, or -1 on error.
inline int64_t WriteTableFile(const std::string& path, size_t rows, uint64_t seed, bool quoted) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return -1;
    std::string out;
    out.reserve(1 << 20);
    out.append(kBenchHeader);
    out.append("\r\n");
    BenchRandom r(seed);
    int64_t total = 0;
    bool ok = true;
    for (size_t i = 0; i < rows && ok; ++i) {
        AppendBenchRow(out, i, r, quoted);
        out.append("\r\n");
        if (out.size() >= (1u << 20) - 256) {
            ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
            total += static_cast<int64_t>(out.size());
            out.clear();
        }
    }
    if (ok && !out.empty()) {
        ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
        total += static_cast<int64_t>(out.size());
    }
    if (std::fclose(f) != 0) ok = false;
    return ok ? total : -1;
}

}  // namespace mirelo::bench
