// Compiles expressions with PCRE2, runs them on fields and expands replacement texts from the
// offsets found. A RegexProgram is read-only after construction apart from its atomic limit
// counter, while the buffers a match writes to belong to the calling thread. RegexReplacement is
// checked against a program first, and its Expand then reads the offsets that Search returned. The
// code unit width must be defined before pcre2.h is included, because it selects the 8-bit
// functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "engine/search/text/Regex.h"

#include <pcre2.h>

#include "engine/base/Messages.h"
#include "engine/base/Strings.h"

namespace mirelo {
namespace {

pcre2_code* Code(void* p) { return static_cast<pcre2_code*>(p); }

// The characters before byte `offset`: UTF-8 lead bytes, or bytes.
size_t CharactersBefore(std::string_view s, size_t offset, bool utf8) {
    if (offset > s.size()) offset = s.size();
    if (!utf8) return offset;
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: the bytes C3 A9 28 are
    // two characters, so offset 3 gives 2.
    for (size_t i = 0; i < offset; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
    return n;
}

// One thread's match data, match context and JIT stack: pcre2 lets threads share a
// compiled program but not these.
class Scratch {
public:
    ~Scratch() {
        if (data_) pcre2_match_data_free(data_);
        if (context_) pcre2_match_context_free(context_);
        if (stack_) pcre2_jit_stack_free(stack_);
    }
    // Null when memory ran out.
    pcre2_match_data* Data(uint32_t pairs) {
        // The block only grows, so a program with few groups reuses the one made for a program
        // with many. Growing frees the old block, and with it any offsets an earlier Search
        // returned.
        if (data_ && pairs_ >= pairs) return data_;
        if (data_) pcre2_match_data_free(data_);
        data_ = pcre2_match_data_create(pairs, nullptr);
        pairs_ = data_ ? pairs : 0;
        return data_;
    }
    pcre2_match_context* Context() {
        if (context_) return context_;
        context_ = pcre2_match_context_create(nullptr);
        if (!context_) return nullptr;
        pcre2_set_match_limit(context_, kRegexMatchLimit);
        pcre2_set_depth_limit(context_, kRegexMatchLimit);
        // Deep recursion in the JIT needs more than the default 32 KiB of stack.
        stack_ = pcre2_jit_stack_create(32 * 1024, 1024 * 1024, nullptr);
        // A missing stack is no failure: JIT code then runs on its default stack, and only deeply
        // recursive matches give up sooner.
        if (stack_) pcre2_jit_stack_assign(context_, nullptr, stack_);
        return context_;
    }

private:
    pcre2_match_data* data_ = nullptr;
    uint32_t pairs_ = 0;
    pcre2_match_context* context_ = nullptr;
    pcre2_jit_stack* stack_ = nullptr;
};

// Shared by all programs used on a thread, so a Search with one program overwrites the offsets
// another returned there.
thread_local Scratch tScratch;

}  // namespace

std::string RegexProblem::Text() const {
    if (position == 0) return message;
    return StrFormat(Str(S_REGEX_PROBLEM), message.c_str(), static_cast<int>(position));
}

RegexProgram::RegexProgram(std::string_view pattern, bool caseSensitive, bool utf8) : utf8_(utf8) {
    uint32_t options = 0;
    if (!caseSensitive) options |= PCRE2_CASELESS;
    // PCRE2_MATCH_INVALID_UTF lets a field with broken UTF-8 be searched; without it the match
    // call would end in an error.
    if (utf8) options |= PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
    int error = 0;
    PCRE2_SIZE offset = 0;
    // A default-constructed string_view has a null data pointer, so PCRE2 gets an empty string
    // instead.
    const char* text = pattern.data() ? pattern.data() : "";
    pcre2_code* code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text), pattern.size(), options, &error, &offset, nullptr);
    if (!code) {
        PCRE2_UCHAR buffer[256];
        if (pcre2_get_error_message(error, buffer, sizeof buffer) < 0) buffer[0] = 0;
        problem_.message = reinterpret_cast<const char*>(buffer);
        // PCRE2 reports a byte offset; adding 1 makes it a 1-based character and keeps 0 free to
        // mean "no position".
        problem_.position = CharactersBefore(pattern, offset, utf8) + 1;
        return;
    }
    code_ = code;
    // Failure here leaves the program usable, since Search falls back to the interpreter.
    jit_ = pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) == 0;
    uint32_t count = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &count);
    groups_ = static_cast<int>(count);
}

RegexProgram::~RegexProgram() {
    if (code_) pcre2_code_free(Code(code_));
}

const size_t* RegexProgram::Search(std::string_view subject, size_t from) const {
    if (!code_ || from > subject.size()) return nullptr;
    pcre2_match_context* context = tScratch.Context();
    // One pair for the whole match and one for each group. With fewer, PCRE2 would drop the
    // offsets of the later groups.
    pcre2_match_data* data = tScratch.Data(static_cast<uint32_t>(groups_) + 1);
    if (!context || !data) return nullptr;
    const auto* s = reinterpret_cast<PCRE2_SPTR>(subject.data() ? subject.data() : "");
    // The direct JIT call skips argument checks that pcre2_match makes, so the test of `from` at
    // the top has to stay.
    const int rc = jit_ ? pcre2_jit_match(Code(code_), s, subject.size(), from, 0, data, context)
                        : pcre2_match(Code(code_), s, subject.size(), from, 0, data, context);
    // Groups that took no part hold PCRE2_UNSET, which equals npos; Expand relies on that.
    if (rc >= 0) return pcre2_get_ovector_pointer(data);
    switch (rc) {
        case PCRE2_ERROR_MATCHLIMIT:
        case PCRE2_ERROR_DEPTHLIMIT:
        case PCRE2_ERROR_HEAPLIMIT:
        case PCRE2_ERROR_JIT_STACKLIMIT:
            // Threads only add to a counter and order nothing by it, so relaxed is enough. The
            // caller sees null, as for an ordinary miss, and must compare LimitHits to tell the
            // two apart.
            limitHits_.fetch_add(1, std::memory_order_relaxed);
            break;
        default:
            break;
    }
    return nullptr;
}

int RegexProgram::GroupNumber(std::string_view name) const {
    if (!code_) return -1;
    // PCRE2 wants a zero-terminated name, which a string_view does not promise.
    const std::string n(name);
    const int g = pcre2_substring_number_from_name(Code(code_), reinterpret_cast<PCRE2_SPTR>(n.c_str()));
    return g > 0 ? g : -1;
}

// Splits the text in one pass into literal pieces and group pieces: "a$1b" becomes "a", group 1,
// "b". Literal text gathers until a group reference flushes it. A bad reference returns at once
// with problem_ set and pieces_ incomplete, so ok() must be checked before Expand.
RegexReplacement::RegexReplacement(std::string_view r, const RegexProgram& program) {
    std::string literal;
    auto flush = [&] {
        if (!literal.empty()) pieces_.push_back({std::move(literal), -1});
        literal.clear();
    };
    auto group = [&](int g) {
        flush();
        pieces_.push_back({std::string(), g});
    };
    size_t i = 0;
    while (i < r.size()) {
        const char c = r[i];
        const char next = i + 1 < r.size() ? r[i + 1] : '\0';
        if (c != '$' || (next != '$' && next != '{' && !(next >= '0' && next <= '9'))) {
            literal += c;
            ++i;
            continue;
        }
        const size_t at = CharactersBefore(r, i, program.utf8()) + 1;
        if (next == '$') {
            literal += '$';
            i += 2;
            continue;
        }
        // Exactly one digit is taken: "$12" is group 1 followed by the character 2, while "${12}"
        // is group 12.
        if (next != '{') {
            const int g = next - '0';
            if (g > program.GroupCount()) {
                problem_ = {StrFormat(Str(S_REGEX_NO_GROUP), g), at};
                return;
            }
            group(g);
            i += 2;
            continue;
        }
        const size_t close = r.find('}', i + 2);
        if (close == std::string_view::npos) {  // no reference: the text as it stands
            literal += r.substr(i);
            break;
        }
        const std::string_view name = r.substr(i + 2, close - i - 2);
        int g;
        if (!name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos) {
            // Longer digit strings become 100000, above the 65535 groups PCRE2 allows, so they
            // fail the check below and std::stoi never meets a number too large for int.
            g = name.size() > 4 ? 100000 : std::stoi(std::string(name));
            if (g > program.GroupCount()) {
                problem_ = {StrFormat(Str(S_REGEX_NO_GROUP), g), at};
                return;
            }
        } else {
            g = program.GroupNumber(name);
            if (g < 0) {
                problem_ = {StrFormat(Str(S_REGEX_NO_NAME), std::string(name).c_str()), at};
                return;
            }
        }
        group(g);
        i = close + 1;
    }
    flush();
}

std::string RegexReplacement::Expand(std::string_view subject, const size_t* offsets) const {
    std::string out;
    for (const Piece& p : pieces_) {
        if (p.group < 0) {
            out += p.literal;
            continue;
        }
        const size_t b = offsets[2 * p.group], e = offsets[2 * p.group + 1];
        // A group that took no part adds nothing. The test b <= e matters because \K in a
        // look-ahead can put the start of a match after its end, and e - b would then wrap.
        if (b != std::string_view::npos && e != std::string_view::npos && b <= e && e <= subject.size())
            out.append(subject.substr(b, e - b));
    }
    return out;
}

void ShowRegexLimitNotice(IMessages& m, uint64_t fields, std::string_view caption) {
    if (fields == 0) return;
    ShowOk(m, StrFormat(Str(S_REGEX_LIMIT), static_cast<int>(fields)), caption, MsgIcon::Warning);
}

RegexProblem CheckRegex(std::string_view pattern, bool caseSensitive, bool utf8,
                        const std::string* replacement) {
    const RegexProgram program(pattern, caseSensitive, utf8);
    // The replacement is checked only once the expression compiles, since the valid group numbers
    // and names come from it.
    if (!program.ok()) return program.problem();
    if (!replacement) return {};
    return RegexReplacement(*replacement, program).problem();
}

}  // namespace mirelo
