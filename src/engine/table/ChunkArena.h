#pragma once
// Memory a thread formats or copies a segment's records into: a list of chunks,
// taken again from the first for each segment, so that the memory is had (and
// its pages faulted in) once for a whole save or export.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace mirelo {

class ChunkArena {
public:
    void Rewind() { used_ = 0, room_ = nullptr, left_ = 0; }
    // Room for `bytes` more, contiguous.
    char* Take(size_t bytes) {
        if (bytes > left_) {
            while (used_ < chunks_.size() && sizes_[used_] < bytes) ++used_;
            if (used_ == chunks_.size()) {
                const size_t size = std::max(chunkBytes_, bytes);
                chunks_.emplace_back(new char[size]);
                sizes_.push_back(size);
            }
            room_ = chunks_[used_].get();
            left_ = sizes_[used_];
            ++used_;
        }
        char* at = room_;
        room_ += bytes;
        left_ -= bytes;
        return at;
    }
    void SetChunkBytes(size_t bytes) { chunkBytes_ = bytes; }

private:
    std::vector<std::unique_ptr<char[]>> chunks_;
    std::vector<size_t> sizes_;
    size_t used_ = 0;
    char* room_ = nullptr;
    size_t left_ = 0;
    size_t chunkBytes_ = size_t{1} << 20;
};

}  // namespace mirelo
