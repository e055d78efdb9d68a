#include "engine/edit/ContentWidths.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Progress.h"

namespace mirelo {

namespace {

constexpr size_t kShownChars = 254;
// From this many records on the texts to measure are gathered with the window kept alive.
constexpr size_t kGatheredAsideFrom = size_t{1} << 20;
// Advances are kept in 1/16 pixel: the width of 16 of one character.
constexpr int kRepeat = 16;
// What kerning may add to a text of printable characters beyond the sum of their
// advances, in pixels; the padding around the data covers it.
constexpr int kKerningSlack = 2;

int Call(const TextMeasure& m, std::string_view text) {
    return m ? m(text) : static_cast<int>(text.size()) * 7;
}

// Estimates widths from the advances of the printable ASCII characters, measured
// once. A text of those characters comes out within the kerning slack of its real
// width; any other byte counts as the widest character, so a text with one is
// never estimated narrower than it is (a character of several bytes counts several
// times).
class Estimator {
public:
    explicit Estimator(const TextMeasure& m) {
        std::string s;
        for (int c = 0x20; c < 0x7F; ++c) {
            s.assign(kRepeat, static_cast<char>(c));
            advance_[static_cast<size_t>(c)] = Call(m, s);
            widest_ = std::max(widest_, advance_[static_cast<size_t>(c)]);
        }
        for (int c = 0; c < 256; ++c)
            if (c < 0x20 || c >= 0x7F) advance_[static_cast<size_t>(c)] = widest_;
    }
    int Width(std::string_view text) const {
        int64_t sum = 0;
        for (char ch : text) sum += advance_[static_cast<unsigned char>(ch)];
        return static_cast<int>((sum + kRepeat - 1) / kRepeat);
    }

private:
    std::array<int, 256> advance_{};
    int widest_ = 0;
};

// The first `sample` records, then, of a longer table, the last quarter-sample and
// as many spread evenly between: numbers that count up are widest at the end.
template <class Visit>
void ForSampledRecords(size_t count, size_t sample, Visit&& visit) {
    const size_t head = std::min(sample, count);
    for (size_t i = 0; i < head; ++i) visit(i);
    if (count <= head) return;
    const size_t quarter = std::max<size_t>(sample / 4, 1);
    const size_t tail = std::max(head, count > quarter ? count - quarter : 0);
    const size_t between = tail - head;
    const size_t spread = std::min(quarter, between);
    for (size_t k = 0; k < spread; ++k) visit(head + k * between / spread);
    for (size_t i = tail; i < count; ++i) visit(i);
}

struct Candidate {
    int estimate;
    std::string_view text;
};

// The sampled texts of a column, widest estimate first. Only reads the records:
// it may run on another thread (the texts of a large mapped table may have to
// come from disk).
std::vector<Candidate> Candidates(const Table& table, int column, const Estimator& estimate, size_t sample) {
    const size_t c = static_cast<size_t>(column);
    const std::vector<Record>& records = table.Records();
    std::vector<Candidate> candidates;
    candidates.reserve(std::min(records.size(), sample + sample / 2));
    ForSampledRecords(records.size(), sample, [&](size_t i) {
        const std::string_view text = records[i].Field(c).substr(0, kShownChars);
        if (!text.empty()) candidates.push_back({estimate.Width(text), text});
    });
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.estimate > b.estimate; });
    return candidates;
}

// Measured from the widest estimate down, until no text left can be wider by
// more than the slack (or the column has all it may get).
int Widest(const std::vector<Candidate>& candidates, const TextMeasure& m, int enough) {
    int widest = 0;
    std::string_view last;
    for (const Candidate& k : candidates) {
        if (k.estimate <= widest + kKerningSlack || widest >= enough) break;
        if (k.text == last) continue;
        last = k.text;
        widest = std::max(widest, Call(m, k.text));
    }
    return widest;
}

int Widest(const Table& table, int column, const TextMeasure& m, const Estimator& estimate, size_t sample,
           int enough) {
    return Widest(Candidates(table, column, estimate, sample), m, enough);
}

}  // namespace

int SampledDataWidth(const Table& table, int column, const TextMeasure& measure, size_t sample) {
    if (column < 0 || column >= table.ColumnCount()) return 0;
    const TextMeasure& m = measure ? measure : table.textWidth;
    return Widest(table, column, m, Estimator(m), sample, INT32_MAX) + kDataPadding;
}

void FitColumnsToContent(Table& table, const TextMeasure& measure, int cap, size_t sample) {
    const TextMeasure& m = measure ? measure : table.textWidth;
    const Estimator estimate(m);
    const int enough = cap > 0 ? cap - kDataPadding : INT32_MAX;
    // The texts are gathered aside while the window is kept alive (on a table of
    // 160M records not in the page cache that took seconds); measured here.
    std::vector<std::vector<Candidate>> candidates(static_cast<size_t>(std::max(table.ColumnCount(), 0)));
    {
        Progress progress(table.Records().size() >= kGatheredAsideFrom ? table.ProgressSink() : nullptr);
        progress.Begin(0);
        progress.SetCancellable(false);
        RunAside(progress, [&] {
            for (size_t c = 0; c < candidates.size(); ++c)
                candidates[c] = Candidates(table, static_cast<int>(c), estimate, sample);
        });
    }
    Table::UnrecordedScope quiet(table);
    Table::LayoutScope layout(table);
    for (int c = 0; c < table.ColumnCount(); ++c) {
        int w = Widest(candidates[static_cast<size_t>(c)], m, enough) + kDataPadding;
        if (cap > 0) w = std::min(w, cap);
        w = std::max(w, NameWidth(table, c, measure));
        if (w != table.ColumnAt(c).width) table.SetColumnWidth(c, w);
    }
}

}  // namespace mirelo
