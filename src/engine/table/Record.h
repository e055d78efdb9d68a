#pragma once
// One table row: one 8-bit text per column, element i belonging to column index i.
//
// A loaded record does not own its bytes: it points into the table's file buffer
// (or an arena of the table) with one end offset per field, 16-bit when the line
// is short. A record that is edited copies its fields into one heap block of its
// own. This keeps a loaded table close to the size of its file, with no heap
// allocation per field or per record. An edited record that was read from a file
// remembers where (in its block), and becomes that record again when its texts
// are set back to the ones it was read with (an undone edit saves as it was read).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mirelo {

class Table;

class Record {
public:
    Record() = default;
    explicit Record(std::span<const std::string_view> fields);
    explicit Record(std::span<const std::string> fields);
    Record(std::initializer_list<std::string_view> fields);
    ~Record() { Release(); }

    // Moves are inline: whole lists of records move in bulk edits and their undo.
    Record(Record&& other) noexcept
        : bytes_(other.bytes_),
          ends_(other.ends_),
          id_(other.id_),
          count_(other.count_),
          flags_(other.flags_) {
        other.bytes_ = nullptr;
        other.ends_ = nullptr;
        other.id_ = 0;
        other.count_ = 0;
        other.flags_ = 0;
    }
    Record& operator=(Record&& other) noexcept {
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
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    // A record over bytes owned by someone else (the table's buffers). Field i spans
    // [ends[i-1] + gap, ends[i]) of `bytes` (field 0 starts at 0); gap is 1 when the
    // fields sit in the raw line with one delimiter between them, 0 when packed.
    // An end smaller than its start reads as an empty field.
    static Record Borrowed(const char* bytes, const uint16_t* ends, uint32_t count, bool gap);
    static Record Borrowed(const char* bytes, const uint32_t* ends, uint32_t count, bool gap);

    // A record read from a file that can give back the bytes it was read from
    // (line end included), so that an unedited record is saved as it was.
    //  - Gap: as Borrowed with gap 1; `ends` has count + 1 entries, the last one
    //    the length of the original bytes, which start at `bytes`.
    //  - Pairs: `ends` holds a begin and an end per field, then the length of the
    //    original bytes, which start at `bytes` (quoted fields whose text is a
    //    plain part of the line).
    //  - Packed: as Borrowed with gap 0, `ends` has count + 1 entries (the last the
    //    length of the original bytes) and is preceded by a pointer to them.
    enum class Layout : uint8_t { Gap, Pairs, Packed };
    // `original` off: the same layout, but the record counts as new (imported rows).
    static Record Loaded(const char* bytes, const void* ends, bool wide, uint32_t count, Layout layout,
                         bool original = true);

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    std::string_view Field(size_t i) const {
        if (i >= count_) return {};  // callers must not, but never read outside the record
        uint32_t b, e;
        if (flags_ & kPairs) {
            b = End(2 * i);
            e = End(2 * i + 1);
        } else {
            e = End(i);
            b = i == 0 ? 0 : End(i - 1) + ((flags_ & kGap) ? 1u : 0u);
        }
        if (b >= e) return {};
        return std::string_view(bytes_ + b, e - b);
    }
    std::string_view operator[](size_t i) const { return Field(i); }
    // Where the record's bytes start (the line it was read from, while unedited).
    const char* Data() const { return bytes_; }
    // For passes over many records in random order: what Field(i) reads, into the
    // cache ahead of time. First the ends (the record itself already read), then,
    // once they are in, the text.
    void PrefetchEnds(size_t i) const {
        if (i >= count_) return;
        const size_t at = (flags_ & kPairs) ? 2 * i : (i ? i - 1 : 0);
        __builtin_prefetch(static_cast<const char*>(ends_) + at * ((flags_ & kWide) ? 4 : 2));
    }
    void PrefetchField(size_t i) const {
        if (i >= count_) return;
        const uint32_t b = (flags_ & kPairs) ? End(2 * i) : (i == 0 ? 0 : End(i - 1));
        __builtin_prefetch(bytes_ + b);
    }
    std::vector<std::string_view> Fields() const;

    // Changes make the record own its bytes, unless they give back the texts it
    // was read with: it then borrows its original bytes again.
    void SetField(size_t i, std::string_view text);
    // The same, but a heap block the record lets go of is left in `freed` for the
    // caller to std::free (else null): threads editing records made on another
    // thread then keep off that thread's allocator lock.
    void SetField(size_t i, std::string_view text, void*& freed);
    void Assign(std::span<const std::string_view> fields);
    void InsertField(size_t at, std::string_view text);
    void EraseField(size_t at);
    void Resize(size_t n);  // new fields are empty

    // An owned copy with the same texts (selection and focus are not copied).
    Record Clone() const;
    bool Owns() const { return flags_ & kOwned; }
    // The bytes this record was read from, line end included, while it is unedited;
    // empty otherwise.
    bool HasOriginal() const { return flags_ & kOriginal; }
    std::string_view Original() const;
    // Bytes of field text (for memory accounting and length checks).
    size_t TextBytes() const;

    // The bytes outside the record that it reads: its original bytes while it has
    // them, else the extent of its fields; for an edited record the bytes it was
    // read from, empty when it was not read from a file.
    std::string_view BorrowedBytes() const;
    // Points the record at a copy of its original bytes elsewhere (the same file
    // written anew, or a heap copy), `length` of which are the original: the
    // line end may have been dropped, never a field byte. Only for a record
    // that HasOriginal() or KeepsOrigin().
    void Rebase(const char* original, uint32_t length);
    // An edited record that remembers the bytes it was read from.
    bool KeepsOrigin() const { return KeptOrigin() != nullptr; }
    // An owned record whose fields `line` (of `length` bytes, its line end
    // included) holds one after another with one byte between them gives up its
    // own bytes and reads them there, as a record loaded from that line would.
    // `ends` is room for size() + 1 offsets that stays alive as long as the line.
    // False (nothing changed) when the line is not made that way. The line is the
    // record's original from then on (the bytes it was read from before are let go).
    bool MoveToLine(const char* line, uint32_t length, uint32_t* ends);

    // The table gives each record it takes in a number of its own, kept through
    // moves, edits, filters and a stay in the undo history (0: not yet given).
    uint32_t Id() const { return id_; }
    static constexpr size_t kMaxFields = UINT16_MAX;

    bool Selected() const { return flags_ & kSelected; }
    bool Focused() const { return flags_ & kFocused; }
    bool Marked() const { return flags_ & kMark; }

private:
    friend class Table;
    friend struct RecordStates;
    enum : uint8_t {
        kSelected = 1,
        kFocused = 2,
        kMark = 4,
        kOwned = 8,
        kWide = 16,
        kGap = 32,
        kPairs = 64,
        kOriginal = 128,
        // An owned record always has 32-bit ends, so the wide bit of an owned one
        // says instead that its block ends with the record it was read as.
        kKeepsOrigin = kWide,
    };
    // The record as read, kept at the end of an edited record's block.
    struct Origin {
        const char* bytes;
        const void* ends;
        uint16_t count;
        uint8_t flags;
    };
    const Origin* KeptOrigin() const;
    static Record ViewOf(const Origin& o);
    void SetFlag(uint8_t f, bool on) { flags_ = on ? (flags_ | f) : (flags_ & ~f); }
    uint32_t End(size_t i) const {
        return (flags_ & (kWide | kOwned)) ? static_cast<const uint32_t*>(ends_)[i]
                                           : static_cast<const uint16_t*>(ends_)[i];
    }
    void Release() {
        if (flags_ & kOwned) FreeBlock();
        bytes_ = nullptr;
        ends_ = nullptr;
        count_ = 0;
        flags_ &= static_cast<uint8_t>(kSelected | kFocused | kMark);
    }
    void FreeBlock();
    void BuildOwned(std::span<const std::string_view> fields, void** freed = nullptr);
    // Release, handing an owned block to `freed` when given instead of freeing it.
    void ReleaseInto(void** freed) {
        if (freed && (flags_ & kOwned)) {
            *freed = const_cast<void*>(ends_);
            flags_ &= static_cast<uint8_t>(~kOwned);
        }
        Release();
    }

    const char* bytes_ = nullptr;
    const void* ends_ = nullptr;
    uint32_t id_ = 0;
    uint16_t count_ = 0;  // a table has at most 250 columns
    uint8_t flags_ = 0;
};

static_assert(sizeof(Record) <= 24, "a record stays three words");

}  // namespace mirelo
