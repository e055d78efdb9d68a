#include "engine/table/AdoptSavedFile.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/base/Parallel.h"
#include "engine/table/MappedFile.h"

namespace mirelo {

namespace {

// Bytes an original line takes in the file, as AppendOriginalLine writes it.
size_t WrittenBytes(std::string_view original, bool last, const LinePlan& plan) {
    size_t body = original.size();
    if (body > 0 && original[body - 1] == '\n') {
        --body;
        if (body > 0 && original[body - 1] == '\r') --body;
    } else if (body > 0 && original[body - 1] == '\r') {
        --body;
    }
    if (last && !plan.finalLineEnd) return body;
    if (body < original.size()) return original.size();
    return original.size() + plan.lineEnd.size();
}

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
        const size_t blocks = (list.size() + WrittenLines::kBlock - 1) / WrittenLines::kBlock;
        ParallelSlices(blocks, 8, [&](size_t first, size_t end) {
            for (size_t b = first; b < end; ++b) {
                const size_t from = b * WrittenLines::kBlock;
                const size_t to = std::min(list.size(), from + WrittenLines::kBlock);
                auto f =
                    std::lower_bound(formatted.begin(), formatted.end(), std::make_pair(from, uint32_t{0}));
                uint64_t at = lines.blockStarts[b];
                for (size_t i = from; i < to; ++i) {
                    if (f != formatted.end() && f->first == i) {
                        at += f->second;
                        ++f;
                        continue;
                    }
                    Record& r = list[i];
                    std::string_view o = r.Original();
                    const size_t w = WrittenBytes(o, i + 1 == list.size(), lines.plan);
                    if (at + w > fileBytes) return;  // never: the lines were counted as written
                    r.Rebase(base + at, static_cast<uint32_t>(std::min(o.size(), w)));
                    at += w;
                }
            }
        });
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
            if (!r.HasOriginal()) o->pinned.store(true, std::memory_order_relaxed);
        }
    };
    ParallelSlices(list.size(), 1 << 16, [&](size_t b, size_t e) {
        for (size_t i = b; i < e; ++i) count(list[i]);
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
