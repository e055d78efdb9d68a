/*
 * Derives the name of a table's helper file, looks for it on disk or among the open documents, and
 * turns one of its columns into a list of choices. Both lookups go through HelperFileName, whose
 * result is upper-cased, so both have to match file names without regard to case.
 * HelperPreselection then gives an index into a list such as HelperValues builds.
 */
#include "engine/edit/HelperList.h"

#include <filesystem>

#include "engine/edit/EditText.h"
#include "engine/edit/FileNameCase.h"

namespace mirelo {

std::string HelperFileName(std::string_view pathOrTitle) {
    std::filesystem::path p{std::string(pathOrTitle)};
    std::string name = p.filename().string();
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    std::string out;
    static constexpr std::string_view kFrom = ".CSV";
    static constexpr std::string_view kTo = "_HELPER.CSV";
    // A match skips all four characters and the output is never rescanned, so a.csv.csv becomes
    // A_HELPER.CSV_HELPER.CSV.
    for (size_t i = 0; i < name.size();) {
        if (name.compare(i, kFrom.size(), kFrom) == 0) {
            out.append(kTo);
            i += kFrom.size();
        } else {
            out.push_back(name[i++]);
        }
    }
    return p.has_parent_path() ? (p.parent_path() / out).string() : out;
}

std::string HelperFileOnDisk(std::string_view tablePath) {
    std::string name = std::filesystem::path{std::string(tablePath)}.filename().string();
    bool named = false;
    // Written as k + 4 <= size because size - 4 would wrap round for names shorter than four
    // characters.
    for (size_t k = 0; k + 4 <= name.size() && !named; ++k)
        named = EqualsIgnoringCase(std::string_view(name).substr(k, 4), ".CSV");
    if (!named) return {};  // nothing to replace: no helper file is opened
    std::filesystem::path found = FindIgnoringNameCase(HelperFileName(tablePath));
    std::error_code ec;
    // The error_code overload turns a failed query into false instead of an exception.
    if (!std::filesystem::is_regular_file(found, ec)) return {};
    return found.string();
}

int FindHelperDocument(std::string_view tablePathOrTitle, const std::vector<std::string>& openPaths) {
    const std::string helper = HelperFileName(tablePathOrTitle);
    for (size_t i = 0; i < openPaths.size(); ++i)
        if (SamePathIgnoringNameCase(openPaths[i], helper)) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> HelperValues(const Table& helper, int column) {
    std::vector<std::string> values;
    if (column < 0 || column >= helper.ColumnCount()) return values;
    for (const Record& r : helper.Records()) {
        std::string_view v = r.Field(static_cast<size_t>(column));
        if (!v.empty()) values.emplace_back(v);
    }
    return values;
}

int HelperPreselection(const std::vector<std::string>& values, std::string_view text) {
    // The result is also 0 for an empty list, so it is a valid index only when there are values.
    if (text.empty()) return 0;
    for (size_t i = 0; i < values.size(); ++i)
        if (StartsWithIgnoringCase(values[i], text)) return static_cast<int>(i);
    return 0;
}

}  // namespace mirelo
