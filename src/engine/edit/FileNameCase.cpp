/*
 * Matches file names without regard to ASCII case, while the folder parts must agree exactly. The
 * lookup tries the given spelling first and lists the folder only when that fails.
 */
#include "engine/edit/FileNameCase.h"

#include <system_error>

#include "engine/edit/EditText.h"

namespace mirelo {

std::filesystem::path FindIgnoringNameCase(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return path;
    std::filesystem::path folder = path.parent_path();
    const std::string name = path.filename().string();
    // A bare name has an empty parent path, so the current directory is listed and a match is
    // returned as a bare name too.
    std::filesystem::directory_iterator it(folder.empty() ? std::filesystem::path(".") : folder, ec);
    if (ec) return path;
    for (const auto& entry : it) {
        if (EqualsIgnoringCase(entry.path().filename().string(), name))
            return folder.empty() ? entry.path().filename() : folder / entry.path().filename();
    }
    return path;
}

bool SamePathIgnoringNameCase(std::string_view a, std::string_view b) {
    std::filesystem::path pa{std::string(a)}, pb{std::string(b)};
    return pa.parent_path() == pb.parent_path() &&
           EqualsIgnoringCase(pa.filename().string(), pb.filename().string());
}

}  // namespace mirelo
