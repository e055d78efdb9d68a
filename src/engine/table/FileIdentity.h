#pragma once
// Which file a name stood for: its device and inode number. A file replaced by
// a rename keeps its bytes under the old identity.
#include <sys/stat.h>

#include <cstdint>

namespace mirelo {

struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    static FileIdentity Of(const struct stat& st) {
        return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    }
    bool Known() const { return inode != 0; }
    bool operator==(const FileIdentity&) const = default;
};

}  // namespace mirelo
