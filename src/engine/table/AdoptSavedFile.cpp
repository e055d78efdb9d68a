#include "engine/table/AdoptSavedFile.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/base/Parallel.h"
#include "engine/table/MappedFile.h"

namespace mirelo {

namespace {

// Records ahead whose ends are fetched into the cache.
constexpr size_t kAhead = 8;

struct OldMapping {
    const MappedFile* file;
    std::atomic<size_t> bytes{0};     // bytes records still read from it
    std::atomic<bool> pinned{false};  // a record reads it that cannot be moved
};

}  // namespace

void AdoptSavedFile(Table& table, const std::string& path, const WrittenLines& lines, uint64_t fileBytes,
                    const FileIdentity& written, size_t copyAtMost) {
    std::vector<std::unique_ptr<OldMapping>> old;
    for (const auto& kept : table.storage_)
        if (const MappedFile* m = MappedFile::Find(kept.get())) {
            old.push_back(std::make_unique<OldMapping>());
            old.back()->file = m;
        }
    if (old.empty()) return;
    // From here on the document is the file just written: the old mappings only
    // lend bytes, and their names are no longer its file's.
    for (auto& o : old) o->file->ForgetPath();

    std::vector<Record>& list = table.records_;
    std::shared_ptr<MappedFile> now;
    if (lines.originals && written.Known() && fileBytes > 0 &&
        lines.blockStarts.size() * WrittenLines::kBlock >= list.size()) {
        int err = 0;
        now = MappedFile::MapPath(path, err);
        if (now && (now->size() != fileBytes || !(now->Identity() == written))) now.reset();
    }
    if (now) {
        const char* base = now->data();
        const auto& formatted = lines.formatted;
        // Edited records read their new lines too, and give up their own copies:
        // room for the ends of each, at a fixed place per formatted line.
        size_t stride = 0;
        for (const auto& f : formatted) stride = std::max(stride, list[f.first].size() + 1);
        std::shared_ptr<uint32_t[]> ends;
        if (stride > 0) {
            try {
                ends.reset(new uint32_t[formatted.size() * stride]);
            } catch (const std::bad_alloc&) {
                // They keep their own bytes.
            }
        }
        const size_t blocks = (list.size() + WrittenLines::kBlock - 1) / WrittenLines::kBlock;
        ParallelSlices(blocks, 8, [&](size_t first, size_t end) {
            for (size_t b = first; b < end; ++b) {
                const size_t from = b * WrittenLines::kBlock;
                const size_t to = std::min(list.size(), from + WrittenLines::kBlock);
                auto f =
                    std::lower_bound(formatted.begin(), formatted.end(), std::make_pair(from, uint32_t{0}));
                uint64_t at = lines.blockStarts[b];
                for (size_t i = from; i < to; ++i) {
                    // After a sort the records' ends lie in the order of the load.
                    if (i + kAhead < to) list[i + kAhead].PrefetchEnds(list[i + kAhead].size() - 1);
                    Record& r = list[i];
                    if (f != formatted.end() && f->first == i) {
                        const uint32_t w = f->second;
                        if (at + w > fileBytes) return;  // never: the lines were counted as written
                        if (lines.originals && r.HasOriginal()) {
                            // Its line end was added or dropped: the original is the line's start.
                            r.Rebase(base + at,
                                     static_cast<uint32_t>(std::min<size_t>(r.Original().size(), w)));
                        } else if (ends) {
                            r.MoveToLine(base + at, w,
                                         ends.get() + static_cast<size_t>(f - formatted.begin()) * stride);
                        }
                        at += w;
                        ++f;
                        continue;
                    }
                    // Its original bytes as they stand: only their length is read (no
                    // page of either file is touched).
                    const uint32_t w = static_cast<uint32_t>(r.Original().size());
                    if (at + w > fileBytes) return;
                    r.Rebase(base + at, w);
                    at += w;
                }
            }
        });
        if (ends) table.KeepAlive(std::shared_ptr<const void>(ends, ends.get()));
    }

    // What still reads the old mappings.
    auto owner = [&](std::string_view bytes) -> OldMapping* {
        if (bytes.empty()) return nullptr;
        for (auto& o : old)
            if (bytes.data() >= o->file->data() && bytes.data() < o->file->data() + o->file->size())
                return o.get();
        return nullptr;
    };
    auto count = [&](Record& r) {
        if (OldMapping* o = owner(r.BorrowedBytes())) {
            o->bytes.fetch_add(r.BorrowedBytes().size(), std::memory_order_relaxed);
            if (!r.HasOriginal() && !r.KeepsOrigin()) o->pinned.store(true, std::memory_order_relaxed);
        }
    };
    ParallelSlices(list.size(), 1 << 16, [&](size_t b, size_t e) {
        for (size_t i = b; i < e; ++i) {
            if (i + kAhead < e) list[i + kAhead].PrefetchEnds(list[i + kAhead].size() - 1);
            count(list[i]);
        }
    });
    for (Record& r : table.hidden_) count(r);
    if (table.history_) table.history_->ForEachRecord(count);

    auto copyable = [&](const OldMapping& o) {
        return !o.pinned && o.bytes <= std::max(copyAtMost, o.file->size() / 16);
    };
    size_t copyBytes = 0;
    for (auto& o : old)
        if (o->bytes > 0 && copyable(*o)) copyBytes += o->bytes;
    if (copyBytes > 0) {
        std::shared_ptr<char[]> copy;
        try {
            copy.reset(new char[copyBytes]);
        } catch (const std::bad_alloc&) {
            copyBytes = 0;  // the old mappings stay
        }
        if (copy) {
            size_t used = 0;
            auto move = [&](Record& r) {
                std::string_view bytes = r.BorrowedBytes();
                OldMapping* o = owner(bytes);
                if (!o || !copyable(*o)) return;
                std::memcpy(copy.get() + used, bytes.data(), bytes.size());
                r.Rebase(copy.get() + used, static_cast<uint32_t>(bytes.size()));
                used += bytes.size();
            };
            for (Record& r : list) move(r);
            for (Record& r : table.hidden_) move(r);
            if (table.history_) table.history_->ForEachRecord(move);
            for (auto& o : old)
                if (copyable(*o)) o->bytes = 0;
            table.KeepAlive(std::shared_ptr<const void>(copy, copy.get()));
        }
    }

    // The new mapping takes the place of the first old one that nothing reads any more.
    auto& storage = table.storage_;
    for (auto& o : old) {
        if (o->bytes > 0) continue;
        auto it =
            std::find_if(storage.begin(), storage.end(), [&](const auto& k) { return k.get() == o->file; });
        if (it == storage.end()) continue;
        if (now) {
            *it = std::move(now);
            now.reset();
        } else {
            storage.erase(it);
        }
    }
    // Still first among the table's storage: the focus check knows a document's file by it.
    if (now) storage.insert(storage.begin(), std::move(now));
}

}  // namespace mirelo
