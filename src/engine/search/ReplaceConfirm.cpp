/*
 * Builds the caption and the search line shown while a replace run asks for confirmation.
 */
#include "engine/search/ReplaceConfirm.h"

#include "engine/base/Strings.h"
#include "engine/search/ReplaceSettings.h"

namespace mirelo {

std::string ConfirmCaption(int row) {
    return std::string(Str(S_REPLACE_RECORD)) + " " + std::to_string(row + 1);
}

std::string ConfirmSearchLine(const ReplaceSettings& s) {
    // With both flags set the pattern wins, so the expression label needs usePattern off.
    if (!s.usePattern && s.regex) return s.search + "  (" + Str(S_REGEX) + ")";
    if (!s.usePattern) return s.search;
    return s.search + "  (" + Str(S_PATTERN) + ")";
}

}  // namespace mirelo
