/*
 * Derives the path where a table's companion file belongs and looks for one already on disk.
 * FindCompanionFile asks CompanionPathFor for the wanted spelling, tries exactly that, and only on
 * a miss walks the folder, matching entry names with EqualsNoCase. An empty result means no match
 * or a folder that could not be opened.
 */
#include "engine/table/CompanionFile.h"

#include <dirent.h>
#include <sys/stat.h>

namespace mirelo {

namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool EqualsNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

std::string CompanionPathFor(const std::string& csvPath) {
    // The dot must come after the first character of the file name: in "/a.b/data" it belongs to
    // the folder (2 against a name start of 5), and in ".csv" it starts the name. Both keep their
    // full text and get ".CSV1" appended.
    size_t slash = csvPath.rfind('/');
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = csvPath.rfind('.');
    std::string base = (dot != std::string::npos && dot > nameStart) ? csvPath.substr(0, dot) : csvPath;
    return base + ".CSV1";
}

std::string FindCompanionFile(const std::string& csvPath) {
    if (csvPath.empty()) return {};
    std::string wanted = CompanionPathFor(csvPath);
    if (IsRegularFile(wanted)) return wanted;
    size_t slash = wanted.rfind('/');
    // For "/t.CSV1" the slash is at 0, and cutting there would leave an empty folder, so one
    // character is kept.
    std::string folder =
        slash == std::string::npos ? std::string(".") : wanted.substr(0, slash == 0 ? 1 : slash);
    std::string name = slash == std::string::npos ? wanted : wanted.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return {};
    std::string found;
    while (dirent* e = ::readdir(dir)) {
        std::string entry = e->d_name;
        if (!EqualsNoCase(entry, name)) continue;
        // Rebuilt from the caller's own folder text, so a path given without a folder comes back
        // without "./".
        std::string candidate = slash == std::string::npos ? entry : wanted.substr(0, slash + 1) + entry;
        // Several spellings: take the smallest, so the choice does not depend on
        // the folder's entry order.
        if (IsRegularFile(candidate) && (found.empty() || candidate < found)) found = candidate;
    }
    ::closedir(dir);
    return found;
}

}  // namespace mirelo
