#pragma once
// What a table's file looked like when the table last read or wrote it: which file
// the name led to, its size and its modification time. A table that holds its own
// copy of the file's bytes compares it with the file now, so that a save does not
// silently write over what another program wrote meanwhile.
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "engine/table/FileIdentity.h"

namespace mirelo {

struct FileStamp {
    std::string path;  // empty: nothing known (a new table)
    FileIdentity identity;
    int64_t size = 0;
    int64_t timeNs = 0;

    bool Known() const { return !path.empty(); }
    static FileStamp Of(const std::string& path, const struct stat& st) {
        return {path, FileIdentity::Of(st), static_cast<int64_t>(st.st_size),
                static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
    }
    // The file under `path` now; unknown when the name leads nowhere.
    static FileStamp Of(const std::string& path) {
        struct stat st {};
        if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
        return Of(path, st);
    }
    bool SameFile(const FileStamp& now) const {
        return identity == now.identity && size == now.size && timeNs == now.timeNs;
    }
};

}  // namespace mirelo
