// mirelo-cli: sorting after the load and before the output.
//   --sort COL[:KIND][,COL[:KIND][,COL[:KIND]]]   up to three keys; COL a column name or
//                                                 its 1-based display position, KIND a
//                                                 name (generic, numeric, date-dmy, ...) or
//                                                 the code 1-9; Generic when left out
//   --descending                                  with --sort: the whole order reversed
//   --full-sort [--case-sensitive]                by every column, as text
// The sort state is stored like the Extended Sort dialog stores it, so the written
// file (Extra header or companion file) carries it.
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CliFeature.h"
#include "cli/KindText.h"
#include "engine/sort/SortCommands.h"
#include "engine/sort/SortKind.h"
#include "engine/sort/SortState.h"

namespace mirelo::cli {
namespace {

// One key of --sort, with the column still as text; Apply turns it into a position once the table
// is there.
struct KeyText {
    std::string column;
    int kind = kSortGeneric;
};

// False for an empty text, so DisplayPosition never hands std::stoi an empty string.
bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

class SortOptions final : public CliFeature {
public:
    const char* Name() const override { return "sort"; }
    std::vector<CliOption> Options() const override {
        return {
            {"--sort", "COL[:KIND],...",
             "sort by up to 3 columns (name or 1-based position); KIND generic, case-sensitive, numeric, "
             "date-dmy, "
             "date-mdy, date-my, time, length, auto or 1-9"},
            {"--descending", nullptr, "with --sort: descending order"},
            {"--full-sort", nullptr, "sort by all columns as text (Full Sort)"},
            {"--case-sensitive", nullptr, "with --full-sort: compare with letter case"},
        };
    }
    int Priority() const override { return kPrioritySort; }

    // The clash between --sort and --full-sort is caught in either order: ParseKeys looks for an
    // earlier --full-sort, and the test after the branches looks for earlier keys. Other
    // combinations wait for Apply, since a later option may still complete them.
    int Parse(std::string_view option, std::string_view value, std::string& error) override {
        if (option == "--descending")
            descending_ = true;
        else if (option == "--full-sort")
            fullSort_ = true;
        else if (option == "--case-sensitive")
            caseSensitive_ = true;
        else if (option == "--sort")
            return ParseKeys(value, error);
        if (fullSort_ && !keys_.empty()) {
            error = "--sort and --full-sort exclude each other";
            return 2;
        }
        return 0;
    }

    int Apply(CliRun& run) override {
        Table& t = run.table;
        if (fullSort_) {
            if (descending_) return Fail("--descending is for --sort, not --full-sort");
            FullSortCommand(t, caseSensitive_);
            return 0;
        }
        if (keys_.empty()) return Fail("--descending and --case-sensitive need --sort or --full-sort");
        if (caseSensitive_)
            return Fail("--case-sensitive is for --full-sort; use KIND case-sensitive with --sort");
        ExtendedSortChoice choice;
        // Every slot starts one past the last position, which marks an unused key. With five
        // columns and the third as the only key, the positions become 2, 5, 5.
        choice.positions = {t.ColumnCount(), t.ColumnCount(), t.ColumnCount()};
        for (size_t k = 0; k < keys_.size(); ++k) {
            int pos = DisplayPosition(t, keys_[k].column);
            if (pos < 0) {
                // The same message and exit status as the filters' unknown columns.
                ShowError(run.messages, "No column '" + keys_[k].column + "'.");
                return 2;
            }
            choice.positions[k] = pos;
            choice.kinds[k] = keys_[k].kind;
        }
        choice.reverse = descending_;
        ExtendedSortAccept(t, choice);
        return 0;
    }

private:
    // Reads the comma-separated keys into keys_, in order of rank. The list is cleared first, so a
    // second --sort replaces the first instead of adding to it.
    int ParseKeys(std::string_view value, std::string& error) {
        if (fullSort_) {
            error = "--sort and --full-sort exclude each other";
            return 2;
        }
        keys_.clear();
        size_t pos = 0;
        // With <= an empty text or a trailing comma still yields one last, empty item, which is
        // reported as a missing column. For "a," the second round starts at pos 2, equal to the
        // size.
        while (pos <= value.size()) {
            size_t comma = value.find(',', pos);
            std::string_view item =
                value.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
            KeyText key;
            // The last colon separates the kind, so "a:b:numeric" means column "a:b". A name with
            // a colon needs a kind after it, or its own tail is read as the kind.
            size_t colon = item.rfind(':');
            if (colon != std::string_view::npos) {
                key.kind = KindFromText(item.substr(colon + 1));
                if (key.kind == 0) {
                    error = "--sort: unknown kind '" + std::string(item.substr(colon + 1)) + "'";
                    return 2;
                }
                item = item.substr(0, colon);
            }
            if (item.empty()) {
                error = "--sort: a column is missing in '" + std::string(value) + "'";
                return 2;
            }
            key.column = std::string(item);
            keys_.push_back(key);
            // Apply writes keys by index into the three slots of the choice, so a fourth must be
            // stopped here.
            if (keys_.size() > 3) {
                error = "--sort: at most three columns";
                return 2;
            }
            if (comma == std::string_view::npos) break;
            pos = comma + 1;
        }
        return 0;
    }

    // A name first (exactly as in the header), else a 1-based position.
    static int DisplayPosition(const Table& t, const std::string& column) {
        // Names come first, so a column named "2" wins over the second position. Among equal names
        // the leftmost is taken.
        for (int p = 0; p < t.ColumnCount(); ++p)
            if (t.ColumnName(p) == column) return p;
        // Three digits at most keep std::stoi within range, so positions reach up to 999; columns
        // further right can be chosen by name only. "0" fails the lower bound.
        if (AllDigits(column) && column.size() <= 3) {
            int n = std::stoi(column);
            if (n >= 1 && n <= t.ColumnCount()) return n - 1;
        }
        return -1;
    }

    static int Fail(const std::string& why) {
        std::fprintf(stderr, "mirelo-cli: %s\n", why.c_str());
        return 2;
    }

    std::vector<KeyText> keys_;
    bool descending_ = false;
    bool fullSort_ = false;
    bool caseSensitive_ = false;
};

SortOptions instance;
CliFeatureRegistration registration(instance);

}  // namespace
}  // namespace mirelo::cli
