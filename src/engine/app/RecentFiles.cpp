/*
 * Keeps recent-file paths unique and within a size limit, comparing them as exact strings.
 */
#include "engine/app/RecentFiles.h"

#include <algorithm>

namespace mirelo {

void RecentFiles::Add(const std::string& path) {
    if (path.empty() || max_ == 0) return;
    // Taking out the old entry first keeps a reopened path from being listed twice.
    Remove(path);
    entries_.insert(entries_.begin(), path);
    if (entries_.size() > static_cast<size_t>(max_)) entries_.resize(static_cast<size_t>(max_));
}

void RecentFiles::Remove(const std::string& path) {
    entries_.erase(std::remove(entries_.begin(), entries_.end(), path), entries_.end());
}

void RecentFiles::Assign(const std::vector<std::string>& stored) {
    entries_.clear();
    for (const std::string& p : stored) {
        // Skipped entries use up no room, and the first copy of a repeated path keeps its place.
        if (p.empty() || std::find(entries_.begin(), entries_.end(), p) != entries_.end()) continue;
        if (entries_.size() >= static_cast<size_t>(max_)) break;
        entries_.push_back(p);
    }
}

}  // namespace mirelo
