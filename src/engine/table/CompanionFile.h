#pragma once
// Where the companion file of a CSV file lives: same folder, same name, the
// extension replaced by ".CSV1". File systems here are case-sensitive, so an
// existing companion is found by comparing names without regard to ASCII case
// among the entries of the table's own folder (the folder part is never
// case-changed).
#include <string>

namespace mirelo {

// The companion path as this program writes it (extension ".CSV1").
std::string CompanionPathFor(const std::string& csvPath);

// The existing companion file of `csvPath` (an exact spelling first, then any
// spelling of the same name), or an empty text when there is none.
std::string FindCompanionFile(const std::string& csvPath);

// ASCII-only case folding, as everywhere in this program.
bool EqualsNoCase(const std::string& a, const std::string& b);

}  // namespace mirelo
