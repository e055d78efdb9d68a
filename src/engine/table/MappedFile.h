#pragma once
// A read-only shared mapping of a whole file. Records loaded from a large file
// borrow their bytes from it instead of from a heap copy, so a table costs its
// index and little more.
//
// Another program may cut the file short while it is mapped; reading the lost
// pages would kill the process with SIGBUS. A process-wide handler puts zero
// pages in their place and marks the mapping damaged, so the program goes on
// and can tell the user. Changes() also compares the open file's size and time
// with those seen when it was mapped, for a check before use and on focus.
//
// The pages a bulk step reads stay resident in this process until dropped; a
// background trimmer gives them back once the step stops reading (the bytes
// stay in the page cache, so reading them again costs a minor fault). A
// sequential reader drops what it has read as it goes (Release), or reads the
// file instead of the mapping (Copy).
#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>

#include "engine/table/FileIdentity.h"

namespace mirelo {

class MappedFile {
public:
    // Maps the open file `fd` (a regular file of `size` > 0 bytes) and keeps it
    // open; `path` is the name it was opened by (empty: not checked). nullptr and
    // an errno value when the mapping fails.
    static std::shared_ptr<MappedFile> Map(int fd, size_t size, int& err, const std::string& path = {});
    // Opens and maps the regular file `path` whole.
    static std::shared_ptr<MappedFile> MapPath(const std::string& path, int& err);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const char* data() const { return data_; }
    size_t size() const { return size_; }

    enum class State { Same, Changed, Damaged };
    // Damaged: pages were lost to a truncation (their bytes now read as zeros).
    // Changed: the file's size or modification time differs from when it was
    // mapped (its bytes may no longer be those that were loaded), or its name
    // now names another file.
    State Changes() const;
    bool Damaged() const;
    // The name no longer stands for this mapping (the program itself replaced
    // the file, and the mapping lives on only for bytes still read from it).
    void ForgetPath() const { path_.clear(); }
    const std::string& Path() const { return path_; }
    const FileIdentity& Identity() const { return identity_; }

    // Copies [offset, offset + n) of the file into `to` by reading it, which makes
    // none of the mapping's pages resident. Bytes the file no longer has read as
    // zeros and mark the mapping damaged, as a read through the mapping would.
    void Copy(size_t offset, char* to, size_t n) const;

    // Drops this process's page table entries for the pages inside [from, to)
    // (the page cache keeps them).
    void Release(const char* from, const char* to) const;
    void ReleaseAll() const;

    // Gives back the mappings' resident pages when this process holds many of them
    // (more than a 32nd of what is mapped, within 4 and 32 MB).
    static void TrimResident();
    // Gives back all of them now: a pass that has read what it needs.
    static void GiveBack();
    // While one lives, the background trimmer leaves the pages alone: a step that
    // reads records in an order of its own (a save or an export after a sort)
    // would otherwise fault on nearly every record each time its reading stops
    // adding pages for a moment. The pages are given back when the last one ends.
    class KeepResident {
    public:
        KeepResident();
        ~KeepResident();
        KeepResident(const KeepResident&) = delete;
        KeepResident& operator=(const KeepResident&) = delete;
    };

    // The live mapping that is `object` itself (a table's kept storage), or nullptr.
    static const MappedFile* Find(const void* object);
    // Whether `p` points into any live mapping (for code that must not write there).
    static bool Contains(const void* p);
    // The live mapping `p` points into, or nullptr (the caller keeps it alive).
    static const MappedFile* Containing(const void* p);

private:
    MappedFile() = default;
    char* data_ = nullptr;
    size_t size_ = 0;
    size_t mapped_ = 0;  // rounded to whole pages
    int fd_ = -1;
    int slot_ = -1;
    off_t statSize_ = 0;
    long long statTime_ = 0;  // nanoseconds
    FileIdentity identity_;
    mutable std::string path_;  // see ForgetPath
};

}  // namespace mirelo
