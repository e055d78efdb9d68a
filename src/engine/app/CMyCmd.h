#pragma once
// The command line: every parameter names a file to open.
#include <functional>
#include <string>
#include <vector>

namespace mirelo {

class CMyCmd {
public:
    // `exists` tells whether a path names an existing file (tests pass their own).
    explicit CMyCmd(std::function<bool(const std::string&)> exists);
    // Parameters without the program name. A leading "-" or "/" is an option mark and is
    // stripped, except where the text as given names an existing file, and except a "/"
    // that starts a path with more folders (an absolute path).
    std::vector<std::string> Paths(const std::vector<std::string>& parameters) const;

private:
    std::function<bool(const std::string&)> exists_;
};

}  // namespace mirelo
