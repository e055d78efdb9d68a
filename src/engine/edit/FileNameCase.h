#pragma once
// Names that belong to a table (helper file, script) are given in one spelling;
// on a case-sensitive file system the file may exist in another. The folder part
// is taken as it is; only the file name is matched without regard to case.
#include <filesystem>
#include <string>
#include <string_view>

namespace mirelo {

// The entry of `path`'s folder whose name equals `path`'s file name ignoring case
// (the exact spelling first); `path` itself when there is none.
std::filesystem::path FindIgnoringNameCase(const std::filesystem::path& path);

// Same folder (exact) and file names equal ignoring case.
bool SamePathIgnoringNameCase(std::string_view a, std::string_view b);

}  // namespace mirelo
