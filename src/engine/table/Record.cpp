#include "engine/table/Record.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace mirelo {

Record::Record(std::span<const std::string_view> fields) { BuildOwned(fields); }

Record::Record(std::span<const std::string> fields) {
    std::vector<std::string_view> views(fields.begin(), fields.end());
    BuildOwned(views);
}

Record::Record(std::initializer_list<std::string_view> fields) {
    BuildOwned(std::span<const std::string_view>(fields.begin(), fields.size()));
}

Record::Record(Record&& other) noexcept
    : bytes_(other.bytes_), ends_(other.ends_), id_(other.id_), count_(other.count_), flags_(other.flags_) {
    other.bytes_ = nullptr;
    other.ends_ = nullptr;
    other.id_ = 0;
    other.count_ = 0;
    other.flags_ = 0;
}

Record& Record::operator=(Record&& other) noexcept {
    if (this != &other) {
        Release();
        bytes_ = other.bytes_;
        ends_ = other.ends_;
        id_ = other.id_;
        count_ = other.count_;
        flags_ = other.flags_;
        other.bytes_ = nullptr;
        other.ends_ = nullptr;
        other.id_ = 0;
        other.count_ = 0;
        other.flags_ = 0;
    }
    return *this;
}

Record Record::Borrowed(const char* bytes, const uint16_t* ends, uint32_t count, bool gap) {
    Record r;
    r.bytes_ = bytes;
    r.ends_ = ends;
    r.count_ = static_cast<uint16_t>(count < kMaxFields ? count : kMaxFields);
    r.flags_ = gap ? kGap : 0;
    return r;
}

Record Record::Borrowed(const char* bytes, const uint32_t* ends, uint32_t count, bool gap) {
    Record r;
    r.bytes_ = bytes;
    r.ends_ = ends;
    r.count_ = static_cast<uint16_t>(count < kMaxFields ? count : kMaxFields);
    r.flags_ = static_cast<uint8_t>(kWide | (gap ? kGap : 0));
    return r;
}

Record Record::Loaded(const char* bytes, const void* ends, bool wide, uint32_t count, Layout layout,
                      bool original) {
    Record r;
    r.bytes_ = bytes;
    r.ends_ = ends;
    r.count_ = count;
    uint8_t f = original ? kOriginal : 0;
    if (wide) f |= kWide;
    if (layout == Layout::Gap) f |= kGap;
    if (layout == Layout::Pairs) f |= kPairs;
    r.flags_ = f;
    return r;
}

std::string_view Record::Original() const {
    if (!(flags_ & kOriginal)) return {};
    uint32_t len = End((flags_ & kPairs) ? 2 * size_t{count_} : size_t{count_});
    const char* from = bytes_;
    if (!(flags_ & (kGap | kPairs))) {
        const char* const* at =
            reinterpret_cast<const char* const*>(static_cast<const char*>(ends_) - sizeof(char*));
        from = *at;
    }
    return std::string_view(from, len);
}

std::string_view Record::BorrowedBytes() const {
    if (flags_ & kOwned) return {};
    if (flags_ & kOriginal) {
        std::string_view o = Original();
        // A packed record's texts are its own copy; only its original is read from outside.
        return o;
    }
    uint32_t extent = 0;
    for (size_t i = 0; i < count_; ++i) {
        std::string_view f = Field(i);
        if (!f.empty()) extent = std::max(extent, static_cast<uint32_t>(f.data() + f.size() - bytes_));
    }
    return std::string_view(bytes_, extent);
}

void Record::Rebase(const char* original, uint32_t length) {
    if (!(flags_ & kOriginal)) return;
    // The end arrays are the table's heap memory (never the file's), so the
    // original's length can be shortened in place.
    void* ends = const_cast<void*>(ends_);
    const size_t last = (flags_ & kPairs) ? 2 * size_t{count_} : size_t{count_};
    if (flags_ & kWide)
        static_cast<uint32_t*>(ends)[last] = length;
    else
        static_cast<uint16_t*>(ends)[last] = static_cast<uint16_t>(length);
    if (flags_ & (kGap | kPairs)) {
        bytes_ = original;
    } else {
        auto** at = reinterpret_cast<const char**>(static_cast<char*>(ends) - sizeof(char*));
        *at = original;
    }
}

bool Record::MoveToLine(const char* line, uint32_t length, uint32_t* ends) {
    if (!(flags_ & kOwned) || count_ == 0) return false;
    uint32_t at = 0;
    for (size_t i = 0; i < count_; ++i) {
        std::string_view f = Field(i);
        if (i > 0) ++at;  // the delimiter
        if (f.size() > length - std::min(at, length) ||
            (!f.empty() && std::memcmp(line + at, f.data(), f.size())))
            return false;
        at += static_cast<uint32_t>(f.size());
        ends[i] = at;
    }
    // Only a line end may follow the last field.
    std::string_view rest(line + at, length - at);
    if (!(rest.empty() || rest == "\n" || rest == "\r\n" || rest == "\r")) return false;
    ends[count_] = length;
    const uint8_t keep = flags_ & static_cast<uint8_t>(kSelected | kFocused | kMark);
    const uint16_t count = count_;
    Release();
    bytes_ = line;
    ends_ = ends;
    count_ = count;
    flags_ = static_cast<uint8_t>(keep | kWide | kGap | kOriginal);
    return true;
}

void Record::Release() {
    if (flags_ & kOwned) std::free(const_cast<void*>(ends_));
    bytes_ = nullptr;
    ends_ = nullptr;
    count_ = 0;
    flags_ &= static_cast<uint8_t>(kSelected | kFocused | kMark);
}

std::vector<std::string_view> Record::Fields() const {
    std::vector<std::string_view> out;
    out.reserve(count_);
    for (size_t i = 0; i < count_; ++i) out.push_back(Field(i));
    return out;
}

size_t Record::TextBytes() const {
    size_t n = 0;
    for (size_t i = 0; i < count_; ++i) n += Field(i).size();
    return n;
}

void Record::BuildOwned(std::span<const std::string_view> fields) {
    if (fields.size() > kMaxFields) fields = fields.first(kMaxFields);
    size_t total = 0;
    for (auto f : fields) total += f.size();
    // One block: the 32-bit end offsets, then the packed texts.
    size_t head = fields.size() * sizeof(uint32_t);
    void* block = std::malloc(head + total + 1);
    if (!block) throw std::bad_alloc();
    auto* ends = static_cast<uint32_t*>(block);
    char* text = static_cast<char*>(block) + head;
    uint32_t pos = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!fields[i].empty()) std::memcpy(text + pos, fields[i].data(), fields[i].size());
        pos += static_cast<uint32_t>(fields[i].size());
        ends[i] = pos;
    }
    uint8_t keep = flags_ & static_cast<uint8_t>(kSelected | kFocused | kMark);
    Release();
    bytes_ = text;
    ends_ = block;
    count_ = static_cast<uint16_t>(fields.size());
    flags_ = static_cast<uint8_t>(keep | kOwned | kWide);
}

// BuildOwned copies every text before it frees the old block, so the new texts
// may point into this record's own bytes.
void Record::Assign(std::span<const std::string_view> fields) { BuildOwned(fields); }

void Record::SetField(size_t i, std::string_view text) {
    if (i >= count_) return;
    std::vector<std::string_view> views = Fields();
    views[i] = text;
    BuildOwned(views);
}

void Record::InsertField(size_t at, std::string_view text) {
    std::vector<std::string_view> views = Fields();
    if (at > views.size()) at = views.size();
    views.insert(views.begin() + static_cast<std::ptrdiff_t>(at), text);
    BuildOwned(views);
}

void Record::EraseField(size_t at) {
    if (at >= count_) return;
    std::vector<std::string_view> views = Fields();
    views.erase(views.begin() + static_cast<std::ptrdiff_t>(at));
    BuildOwned(views);
}

void Record::Resize(size_t n) {
    if (n == count_) return;
    std::vector<std::string_view> views = Fields();
    views.resize(n);
    BuildOwned(views);
}

Record Record::Clone() const {
    std::vector<std::string_view> views = Fields();
    return Record(std::span<const std::string_view>(views));
}

}  // namespace mirelo
