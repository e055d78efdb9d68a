// libFuzzer entry over the command line's filter options (--where, --and-where,
// --or-where, --filter and its flags) applied to a loaded table.
//
// Input: a byte with the number of option lines (% 5), that many lines, each an
// option letter (w --where, a --and-where, o --or-where, f --filter, c, y, h the
// three filter flags) followed by its value, then the table file (';' ':' and, when
// the count byte's bit 3 is set, the quote '"'). Checks: a refused option says why;
// filtering only hides records, none lost, the kept ones in the table's order (or,
// with a sort key, sorted again).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// The feature's own source, so each run gets a fresh instance of its option state.
#include "FuzzSupport.h"
#include "cli/FilterOptions.cpp"
#include "engine/table/LoadFile.h"

namespace {

using namespace mirelo;

std::string RunWhere(std::string_view input) {
    if (input.empty()) return {};
    const unsigned head = static_cast<unsigned char>(input[0]);
    input.remove_prefix(1);
    cli::FilterOptions feature;
    for (unsigned n = head % 5; n > 0; --n) {
        size_t end = input.find('\n');
        std::string_view line = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        if (line.empty()) continue;
        const char* option = nullptr;
        switch (line[0]) {
            case 'w':
                option = "--where";
                break;
            case 'a':
                option = "--and-where";
                break;
            case 'o':
                option = "--or-where";
                break;
            case 'f':
                option = "--filter";
                break;
            case 'c':
                option = "--filter-case";
                break;
            case 'y':
                option = "--filter-anyway";
                break;
            case 'h':
                option = "--filter-whole";
                break;
            default:
                return {};
        }
        std::string error;
        std::string_view value =
            line[0] == 'c' || line[0] == 'y' || line[0] == 'h' ? std::string_view() : line.substr(1);
        if (feature.Parse(option, value, error) != 0) {
            MIRELO_FUZZ_CHECK(!error.empty(), "an option was refused without a reason");
            return {};
        }
    }
    FormatChars chars;
    if (head & 8) chars.quote = '"';
    Table t;
    SilentMessages quiet;
    t.SetMessages(&quiet);
    CsvSource source;
    source.Assign(input);
    if (LoadFromSource(t, source, chars, fuzz::OneThread()) <= 0) return {};
    const std::vector<std::vector<std::string>> before = fuzz::Snapshot(t).records;
    cli::CliRun run{"dump", {}, {}, {}, chars, false, -1, t, quiet};
    feature.Apply(run);
    const fuzz::TableSnapshot after = fuzz::Snapshot(t);
    MIRELO_FUZZ_CHECK(after.records.size() + after.hidden == before.size(),
                      "records lost or made by filtering");
    if (after.sortColumns[0] != -1) {
        // A table with a sort key is sorted again after filtering: the kept records
        // are some of the old ones, in any order.
        std::vector<std::vector<std::string>> kept = after.records, all = before;
        std::sort(kept.begin(), kept.end());
        std::sort(all.begin(), all.end());
        MIRELO_FUZZ_CHECK(std::includes(all.begin(), all.end(), kept.begin(), kept.end()),
                          "a kept record was not in the table, or changed");
        return {};
    }
    size_t next = 0;
    for (const auto& r : after.records) {
        while (next < before.size() && before[next] != r) ++next;
        MIRELO_FUZZ_CHECK(next < before.size(), "a kept record is not in the table's order, or changed");
        ++next;
    }
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problem = RunWhere(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "filter check failed: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
