#pragma once
// The recent-file list: most recent first, no duplicates, at most MaxMRU entries.
#include <string>
#include <vector>

namespace mirelo {

class RecentFiles {
public:
    explicit RecentFiles(int maxEntries) : max_(maxEntries < 0 ? 0 : maxEntries) {}
    int MaxEntries() const { return max_; }
    const std::vector<std::string>& Entries() const { return entries_; }
    // Moves `path` to the front (adding it when new) and drops what falls off the end.
    void Add(const std::string& path);
    void Remove(const std::string& path);
    // Replaces the list with stored entries, keeping the rules (empty and repeated ones dropped).
    void Assign(const std::vector<std::string>& stored);

private:
    int max_;
    std::vector<std::string> entries_;
};

}  // namespace mirelo
