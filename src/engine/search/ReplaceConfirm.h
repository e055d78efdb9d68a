#pragma once
// The confirm dialog of a replace run, as the engine sees it: asked with the record,
// the column and the occurrence, it returns the button pressed.
#include <cstddef>
#include <string>
#include <string_view>

namespace mirelo {

class Table;
struct ReplaceSettings;

enum class ConfirmAnswer { Ask, Replace, ReplaceAll, Skip, SkipField, SkipRecord, Cancel };

struct ConfirmRequest {
    const Table& table;
    int row;       // list index of the record shown
    int column;    // column index of the field being replaced
    size_t start;  // the selected part of that field
    size_t length;
    const ReplaceSettings& settings;
    // What the selected part becomes: the replacement, with a regular expression
    // its groups filled in.
    std::string_view becomes = {};
};

class IReplaceConfirm {
public:
    virtual ~IReplaceConfirm() = default;
    // Closing the dialog counts as Cancel.
    virtual ConfirmAnswer Confirm(const ConfirmRequest& request) = 0;
};

// "Replace - Record n." and the 1-based row number.
std::string ConfirmCaption(int row);
// The "Search for:" line: the text, with a pattern followed by "  (Pattern)", with
// a regular expression by "  (Regular expression)".
std::string ConfirmSearchLine(const ReplaceSettings& s);
// The field box scrolls so that its first visible byte is 10 before the selection.
inline size_t ConfirmFirstVisible(size_t selectionStart) {
    return selectionStart > 10 ? selectionStart - 10 : 0;
}

}  // namespace mirelo
