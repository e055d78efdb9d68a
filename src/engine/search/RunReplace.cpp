#include "engine/search/RunReplace.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Strings.h"
#include "engine/search/MatcherChoice.h"
#include "engine/search/text/SearchPatterns.h"
#include "engine/table/Table.h"

namespace mirelo {
namespace {

ConfirmAnswer Ask(Table& t, int row, int column, size_t start, size_t length, std::string_view becomes,
                  const ReplaceSettings& s, IReplaceConfirm& confirm) {
    if (!s.markedBlockOnly) t.DeselectAll();
    t.SelectAndShow(row, 0);
    ConfirmRequest request{t, row, column, start, length, s, becomes};
    return confirm.Confirm(request);
}

// The byte after the character at `p` (one byte unless UTF-8).
size_t NextCharacter(std::string_view f, size_t p, bool utf8) {
    ++p;
    if (utf8)
        while (p < f.size() && (static_cast<unsigned char>(f[p]) & 0xC0) == 0x80) ++p;
    return p;
}

// What a run looks for and what it puts in, made once for the whole run.
struct ReplacePlan {
    explicit ReplacePlan(const ReplaceSettings& s) : settings(s), matcher(ReplaceMatchSpec(s)) {
        if (const RegexProgram* r = matcher.regex()) replacement = RegexReplacement(s.replacement, *r);
    }
    bool ok() const { return matcher.problem().message.empty() && replacement.ok(); }
    // The first occurrence at or after `from`, and what it becomes.
    bool Find(std::string_view f, size_t from, Occurrence& o, std::string& becomes) const {
        if (const RegexProgram* r = matcher.regex()) {
            const size_t* m = r->Search(f, from);
            if (!m || m[1] < m[0]) return false;
            o = {m[0], m[1] - m[0]};
            becomes = replacement.Expand(f, m);
            return true;
        }
        o = matcher.Find(f, from);
        if (!o.found()) return false;
        becomes = settings.replacement;
        return true;
    }
    const ReplaceSettings& settings;
    TextMatcher matcher;
    RegexReplacement replacement;
    const char* stepName = Str(S_STEP_REPLACE);  // looked up once, not per occurrence
};

// Each confirmed occurrence is a step of its own; from the answer Replace All on,
// the rest of the run is one step, opened in `allStep`, and the views hear of its
// rows once, when the run is over.
struct AllStep {
    std::optional<Table::Step> step;
    std::optional<Table::QuietRowsScope> quiet;
    explicit operator bool() const { return step.has_value(); }
    void Open(Table& t) {
        step.emplace(t, Str(S_STEP_REPLACE_ALL));
        quiet.emplace(t);
    }
};

ConfirmAnswer Asked(Table& t, ConfirmAnswer a, AllStep* allStep) {
    if (a == ConfirmAnswer::ReplaceAll && allStep && !*allStep) allStep->Open(t);
    return a;
}

void Store(Table& t, int row, int column, std::string_view text, const char* stepName) {
    Table::Step step(t, stepName);
    t.SetField(row, column, text);
}

FieldResult ReplaceWithPlan(Table& t, int row, int column, const ReplacePlan& plan,
                            ConfirmAnswer& confirmState, IReplaceConfirm& confirm, int* replacements,
                            AllStep* allStep = nullptr) {
    const ReplaceSettings& s = plan.settings;
    const size_t col = static_cast<size_t>(column);
    if (s.usePattern) {
        if (confirmState != ConfirmAnswer::ReplaceAll) {
            const size_t len = t.RecordAt(row).Field(col).size();
            const TextRange sel = PatternSelection(s.search, len);
            confirmState =
                Asked(t, Ask(t, row, column, sel.start, sel.length, s.replacement, s, confirm), allStep);
        }
        switch (confirmState) {
            case ConfirmAnswer::Replace:
            case ConfirmAnswer::ReplaceAll:
                Store(t, row, column, ApplyPattern(t.RecordAt(row).Field(col), s.search, s.replacement),
                      plan.stepName);
                if (replacements) ++*replacements;
                return FieldResult::Changed;
            case ConfirmAnswer::SkipRecord:
                return FieldResult::SkipRecord;
            case ConfirmAnswer::Cancel:
            case ConfirmAnswer::Ask:
                return FieldResult::Cancel;
            default:
                return FieldResult::Unchanged;
        }
    }

    // Most fields hold nothing to replace: look before copying.
    Occurrence o;
    std::string becomes;
    if (!plan.Find(t.RecordAt(row).Field(col), 0, o, becomes)) return FieldResult::Unchanged;
    const bool regex = plan.matcher.regex() != nullptr;
    std::string f(t.RecordAt(row).Field(col));
    bool changed = false;
    bool unstored = false;  // after Replace All the field is stored once, when it is done
    auto finish = [&](FieldResult r) {
        if (unstored) Store(t, row, column, f, plan.stepName);
        return r;
    };
    for (;;) {
        if (confirmState != ConfirmAnswer::ReplaceAll)
            confirmState = Asked(t, Ask(t, row, column, o.start, o.length, becomes, s, confirm), allStep);
        size_t next;
        switch (confirmState) {
            case ConfirmAnswer::Replace:
            case ConfirmAnswer::ReplaceAll:
                f.replace(o.start, o.length, becomes);
                if (confirmState == ConfirmAnswer::Replace)
                    Store(t, row, column, f, plan.stepName);
                else
                    unstored = true;
                changed = true;
                if (replacements) ++*replacements;
                // Go on behind the inserted text, so a replacement that contains the
                // search text is never searched again; behind an empty match the next
                // character is passed over, so that it cannot match there again.
                next = o.start + becomes.size();
                if (o.length == 0) next = NextCharacter(f, next, s.utf8);
                break;
            case ConfirmAnswer::Skip:
                next =
                    regex && o.length > 0 ? o.start + o.length : NextCharacter(f, o.start, regex && s.utf8);
                break;
            case ConfirmAnswer::SkipField:
                return finish(changed ? FieldResult::Changed : FieldResult::Unchanged);
            case ConfirmAnswer::SkipRecord:
                return finish(changed ? FieldResult::SkipRecordChanged : FieldResult::SkipRecord);
            case ConfirmAnswer::Cancel:
            case ConfirmAnswer::Ask:
            default:
                return finish(FieldResult::Cancel);
        }
        if (next > f.size() || !plan.Find(f, next, o, becomes)) break;
    }
    return finish(changed ? FieldResult::Changed : FieldResult::Unchanged);
}

}  // namespace

FieldResult ReplaceInField(Table& t, int row, int column, const ReplaceSettings& s,
                           ConfirmAnswer& confirmState, IReplaceConfirm& confirm, int* replacements) {
    const ReplacePlan plan(s);
    if (!plan.ok()) return FieldResult::Unchanged;
    return ReplaceWithPlan(t, row, column, plan, confirmState, confirm, replacements);
}

namespace {

// What both runs refuse before anything: no text, or a pattern that cannot be read.
bool Runnable(const ReplaceSettings& s) {
    return !s.search.empty() && !(s.usePattern && !IsValidPattern(s.search));
}

// The columns a run covers, [first, end): the chosen one, or all of them.
std::pair<int, int> ReplaceColumns(const Table& t, const ReplaceSettings& s) {
    const int columns = t.ColumnCount();
    const int chosen = ReplaceColumn(t, s);
    return chosen >= columns ? std::pair{0, columns} : std::pair{chosen, chosen + 1};
}

}  // namespace

ReplaceOutcome RunReplace(Table& t, const ReplaceSettings& s, IReplaceConfirm& confirm,
                          const RowProgress& progress) {
    ReplaceOutcome out;
    if (!Runnable(s)) return out;
    const ReplacePlan plan(s);
    if (!s.usePattern && !plan.ok()) return out;
    const auto [firstCol, endCol] = ReplaceColumns(t, s);

    std::vector<int> rows;
    if (s.markedBlockOnly) {
        rows = t.SelectedIndices();
    } else {
        const int from = t.FocusedIndex() < 0 ? 0 : t.FocusedIndex();
        for (int r = from; r < t.RecordCount(); ++r) rows.push_back(r);
    }

    ConfirmAnswer confirmState = ConfirmAnswer::Ask;
    AllStep allStep;
    for (size_t k = 0; k < rows.size() && !out.cancelled; ++k) {
        const int row = rows[k];
        if (progress) {
            const bool due =
                s.markedBlockOnly ? k % kRowProgressInterval == 0 : row % kRowProgressInterval == 0;
            if (due) progress(row + 1);
        }
        for (int c = firstCol; c < endCol; ++c) {
            const FieldResult r =
                ReplaceWithPlan(t, row, c, plan, confirmState, confirm, &out.replacements, &allStep);
            if (r == FieldResult::Cancel) {
                out.cancelled = true;
                break;
            }
            if (r == FieldResult::Changed || r == FieldResult::SkipRecordChanged) out.lastChangedRow = row;
            if (r == FieldResult::SkipRecord || r == FieldResult::SkipRecordChanged) break;
        }
    }

    allStep.quiet.reset();
    if (out.lastChangedRow >= 0) {
        if (!s.markedBlockOnly) t.DeselectAll();
        t.SelectAndShow(out.lastChangedRow, 0);
    }
    if (t.RecordCount() > 0) t.NotifyRowsChanged(0, t.RecordCount() - 1);
    if (!out.cancelled) ShowOk(t.Messages(), Str(S_END_OF_FILE), Str(S_REPLACE), MsgIcon::Information);
    return out;
}

namespace {

// Replace All needs no dialog: one that is never asked.
class NoConfirm final : public IReplaceConfirm {
public:
    ConfirmAnswer Confirm(const ConfirmRequest&) override { return ConfirmAnswer::ReplaceAll; }
};

}  // namespace

ReplaceOutcome ReplaceEverywhere(Table& t, const ReplaceSettings& s) {
    ReplaceOutcome out;
    if (!Runnable(s)) return out;
    const ReplacePlan plan(s);
    if (!s.usePattern && !plan.ok()) return out;
    const auto [firstCol, endCol] = ReplaceColumns(t, s);
    NoConfirm confirm;
    ConfirmAnswer state = ConfirmAnswer::ReplaceAll;
    Table::Step step(t, Str(S_STEP_REPLACE_ALL));
    for (int row = 0; row < t.RecordCount(); ++row)
        for (int c = firstCol; c < endCol; ++c)
            if (ReplaceWithPlan(t, row, c, plan, state, confirm, &out.replacements) == FieldResult::Changed)
                out.lastChangedRow = row;
    return out;
}

}  // namespace mirelo
