/*
 * Holds one row's fields either as offsets into bytes owned elsewhere or as a single heap block of
 * its own. A row as read starts out borrowed, and an edit collects its fields as views, changes
 * that list and passes it to BuildOwned, which packs the texts into a new block. That block also
 * keeps a small description of the row as read, so texts that return to their first values turn
 * the row back into the borrowed one. Rebase and MoveToLine re-attach rows to bytes that have
 * moved. Borrowed bytes and end arrays must outlive the records that use them.
 */
#include "engine/table/Record.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

namespace mirelo {

Record::Record(std::span<const std::string_view> fields) { BuildOwned(fields); }

// The views only need to last through this call, because BuildOwned copies the texts.
Record::Record(std::span<const std::string> fields) {
    std::vector<std::string_view> views(fields.begin(), fields.end());
    BuildOwned(views);
}

Record::Record(std::initializer_list<std::string_view> fields) {
    BuildOwned(std::span<const std::string_view>(fields.begin(), fields.size()));
}

// Nothing is copied. Fields past kMaxFields are cut off, and the end offsets are 16-bit here but
// 32-bit in the overload below.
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

// With original set, the end array needs one entry beyond the field offsets, holding the length of
// the source bytes.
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

// For three fields the length is entry 3, or entry 6 with Pairs, where each field takes two
// entries. A packed record's bytes_ points at its own texts, so the source address is stored just
// before the end array instead.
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

// An owned block starts with its end offsets, so ends_ is the address malloc returned and the
// texts go with it.
void Record::FreeBlock() { std::free(const_cast<void*>(ends_)); }

Record Record::ViewOf(const Origin& o) {
    Record r;
    r.bytes_ = o.bytes;
    r.ends_ = o.ends;
    r.count_ = o.count;
    r.flags_ = o.flags;  // never owned: nothing to free
    return r;
}

std::string_view Record::BorrowedBytes() const {
    if (const Origin* kept = KeptOrigin()) return ViewOf(*kept).Original();
    if (flags_ & kOwned) return {};
    if (flags_ & kOriginal) {
        std::string_view o = Original();
        // A packed record's texts are its own copy; only its original is read from outside.
        return o;
    }
    // Without a stored length, the extent is the furthest end of a non-empty field: "ab,,cd" gives
    // 6, while "ab,," gives 2 because trailing delimiters are not counted.
    uint32_t extent = 0;
    for (size_t i = 0; i < count_; ++i) {
        std::string_view f = Field(i);
        if (!f.empty()) extent = std::max(extent, static_cast<uint32_t>(f.data() + f.size() - bytes_));
    }
    return std::string_view(bytes_, extent);
}

void Record::Rebase(const char* original, uint32_t length) {
    if (const Origin* kept = KeptOrigin()) {
        // An edited record moves the bytes it was read from, which it becomes
        // again when its texts come back.
        Record view = ViewOf(*kept);
        view.Rebase(original, length);
        // The view shares the end array, so the new length is already stored there; only its
        // changed bytes pointer has to be copied back.
        const_cast<Origin*>(kept)->bytes = view.bytes_;
        return;
    }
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

// Turns an owned record into a borrowed one if the line spells its fields exactly, one character
// apart. Fields "ab" and "c" on "ab;c\r\n" give ends 2, 4 and 6. The array needs count_ + 1
// entries and may be partly overwritten on failure, though the record itself is then unchanged.
bool Record::MoveToLine(const char* line, uint32_t length, uint32_t* ends) {
    if (!(flags_ & kOwned) || count_ == 0) return false;
    uint32_t at = 0;
    for (size_t i = 0; i < count_; ++i) {
        std::string_view f = Field(i);
        if (i > 0) ++at;  // the delimiter
        // Stepping over a delimiter can put the position past the line's end; min keeps the
        // unsigned subtraction from wrapping.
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
    // These values are saved before Release, which also ends the life of the kept origin inside
    // the block.
    const uint8_t keep = flags_ & static_cast<uint8_t>(kSelected | kFocused | kMark);
    const uint16_t count = count_;
    Release();
    bytes_ = line;
    ends_ = ends;
    count_ = count;
    flags_ = static_cast<uint8_t>(keep | kWide | kGap | kOriginal);
    return true;
}

// The views point into the record's current bytes, so they must not be used after its block is
// replaced.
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

// Finds the origin behind the packed texts, using the same rounding as BuildOwned. With 8-byte
// alignment, fields "ab" and "c" take 8 + 3 = 11 bytes, so it sits at 16. The two calculations
// must change together.
const Record::Origin* Record::KeptOrigin() const {
    if ((flags_ & (kOwned | kKeepsOrigin)) != (kOwned | kKeepsOrigin)) return nullptr;
    const size_t text = count_ ? End(size_t{count_} - 1) : 0;
    const size_t at =
        (size_t{count_} * sizeof(uint32_t) + text + alignof(Origin) - 1) & ~(alignof(Origin) - 1);
    return reinterpret_cast<const Origin*>(static_cast<const char*>(ends_) + at);
}

void Record::BuildOwned(std::span<const std::string_view> fields, void** freed) {
    if (fields.size() > kMaxFields) fields = fields.first(kMaxFields);
    const uint8_t keep = flags_ & static_cast<uint8_t>(kSelected | kFocused | kMark);
    // The record it was read as: this one while unedited, else the one its block keeps.
    std::optional<Origin> origin;
    // The first edit captures the origin and later edits pass it on, so it describes the row as
    // read and not the previous edit.
    if (flags_ & kOriginal)
        origin =
            Origin{bytes_, ends_, count_, static_cast<uint8_t>(flags_ & ~(kSelected | kFocused | kMark))};
    else if (const Origin* kept = KeptOrigin())
        origin = *kept;
    if (origin) {
        Record read = ViewOf(*origin);
        bool same = read.count_ == fields.size();
        for (size_t i = 0; same && i < fields.size(); ++i) same = read.Field(i) == fields[i];
        // Changing "5" to "6" and back to "5" ends here: the block is given up and the source
        // bytes count as the record's original again. The comparison comes first because the new
        // texts may lie in that block.
        if (same) {
            ReleaseInto(freed);
            bytes_ = read.bytes_;
            ends_ = read.ends_;
            count_ = read.count_;
            flags_ = static_cast<uint8_t>(keep | read.flags_);
            read.bytes_ = nullptr;
            read.ends_ = nullptr;
            return;
        }
        read.flags_ = 0;  // borrowed: its destructor frees nothing
    }
    size_t total = 0;
    for (auto f : fields) total += f.size();
    // One block: the 32-bit end offsets, the packed texts, then the record as read.
    size_t head = fields.size() * sizeof(uint32_t);
    size_t tail = (head + total + alignof(Origin) - 1) & ~(alignof(Origin) - 1);
    // The extra byte keeps the request above zero for a record without text or fields, since
    // malloc(0) may return null and would look like a failure.
    void* block = std::malloc(origin ? tail + sizeof(Origin) : head + total + 1);
    // The record has not been touched yet, so it keeps its old contents when memory runs out.
    if (!block) throw std::bad_alloc();
    auto* ends = static_cast<uint32_t*>(block);
    char* text = static_cast<char*>(block) + head;
    uint32_t pos = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        // An empty view may hold a null pointer, which memcpy must not be given even for zero
        // bytes. Its end repeats the one before: "ab", "" and "c" give 2, 2, 3.
        if (!fields[i].empty()) std::memcpy(text + pos, fields[i].data(), fields[i].size());
        pos += static_cast<uint32_t>(fields[i].size());
        ends[i] = pos;
    }
    if (origin) std::memcpy(static_cast<char*>(block) + tail, &*origin, sizeof(Origin));
    ReleaseInto(freed);
    bytes_ = text;
    ends_ = block;
    count_ = static_cast<uint16_t>(fields.size());
    flags_ = static_cast<uint8_t>(keep | kOwned | (origin ? kKeepsOrigin : 0));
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

void Record::SetField(size_t i, std::string_view text, void*& freed) {
    // Cleared first, so the caller finds null when the index is out of range.
    freed = nullptr;
    if (i >= count_) return;
    std::vector<std::string_view> views = Fields();
    views[i] = text;
    BuildOwned(views, &freed);
}

// A position past the end appends. In a record already holding kMaxFields fields, BuildOwned drops
// whatever ends up last.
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

// Added fields are empty and surplus ones are dropped from the end. An equal count returns early,
// which spares a borrowed record the copy.
void Record::Resize(size_t n) {
    if (n == count_) return;
    std::vector<std::string_view> views = Fields();
    views.resize(n);
    BuildOwned(views);
}

// Built from the texts alone, so the copy does not depend on the source bytes and carries over
// neither the origin nor the selection, focus and mark flags.
Record Record::Clone() const {
    std::vector<std::string_view> views = Fields();
    return Record(std::span<const std::string_view>(views));
}

}  // namespace mirelo
