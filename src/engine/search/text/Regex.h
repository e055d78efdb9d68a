#pragma once
// Regular expressions for search, replace and both filters: compiled once (with the
// JIT where the machine has one), then matched by any number of threads at once;
// each thread keeps its own match data. UTF-8 tables are matched as UTF-8 text
// (a letter is one character, \w and case take every script; bytes that are no
// UTF-8 never match a character), Windows-1252 tables byte by byte with ASCII case.
// Every match runs under a step limit, so an expression that backtracks without end
// gives up on that field (it counts as not matching) instead of stalling the scan.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mirelo {

// Steps one field may take (the engine's match limit): ample for ordinary expressions
// on fields of some kilobytes, and about half a millisecond for one that backtracks
// without end, so that a run over a million such fields stays in minutes, not hours.
constexpr uint32_t kRegexMatchLimit = 250'000;

// What is wrong with an expression or a replacement: the engine's own message and
// the 1-based character where it noticed the problem (0: no position).
struct RegexProblem {
    std::string message;
    size_t position = 0;
    // "message at character N", or the message alone.
    std::string Text() const;
};

class RegexProgram {
public:
    RegexProgram(std::string_view pattern, bool caseSensitive, bool utf8);
    ~RegexProgram();
    RegexProgram(const RegexProgram&) = delete;
    RegexProgram& operator=(const RegexProgram&) = delete;

    bool ok() const { return code_ != nullptr; }
    const RegexProblem& problem() const { return problem_; }
    bool utf8() const { return utf8_; }

    // The first match in `subject` starting at or after byte `from` (the bytes
    // before it are still seen by look-behind and \b). On a match, returns this
    // thread's offsets: [0],[1] the match, [2k],[2k+1] group k (both npos when the
    // group took no part); valid until this thread's next call. Null when there is
    // no match, when the step limit was reached, or when the program is not ok.
    const size_t* Search(std::string_view subject, size_t from = 0) const;
    bool Matches(std::string_view subject) const { return Search(subject) != nullptr; }

    int GroupCount() const { return groups_; }
    // The number of a named group, or -1.
    int GroupNumber(std::string_view name) const;
    // Fields given up at the step limit since the program was made.
    uint64_t LimitHits() const { return limitHits_.load(std::memory_order_relaxed); }

private:
    void* code_ = nullptr;  // pcre2_code_8
    RegexProblem problem_;
    bool utf8_ = false;
    bool jit_ = false;
    int groups_ = 0;
    mutable std::atomic<uint64_t> limitHits_{0};
};

// A replacement text with $1..$9, ${n} or ${name} for groups, $0 for the whole
// match and $$ for one dollar; any other '$' stands for itself.
class RegexReplacement {
public:
    RegexReplacement() = default;
    // Checks the group references against `program`; problem() tells what is wrong.
    RegexReplacement(std::string_view replacement, const RegexProgram& program);
    bool ok() const { return problem_.message.empty(); }
    const RegexProblem& problem() const { return problem_; }
    // The replacement for the match `offsets` (from RegexProgram::Search) of `subject`.
    std::string Expand(std::string_view subject, const size_t* offsets) const;

private:
    struct Piece {
        std::string literal;  // used when group < 0
        int group = -1;
    };
    std::vector<Piece> pieces_;
    RegexProblem problem_;
};

class IMessages;

// After a scan: when an expression gave up on `fields` fields at its step limit,
// a warning says so (they counted as not matching). Nothing when none did.
void ShowRegexLimitNotice(IMessages& m, uint64_t fields, std::string_view caption);

// The problem with an expression (or with the replacement for it, when
// `replacement` is given), or an empty message when both are fine.
RegexProblem CheckRegex(std::string_view pattern, bool caseSensitive, bool utf8,
                        const std::string* replacement = nullptr);

}  // namespace mirelo
