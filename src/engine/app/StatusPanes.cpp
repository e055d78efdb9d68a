/*
 * Builds the four status pane texts from the active table's counts and the format characters;
 * small formatters make each text and StatusPanesFor combines them.
 */
#include "engine/app/StatusPanes.h"

#include "engine/base/Strings.h"
#include "engine/table/Table.h"

namespace mirelo {

std::string ModifiedPaneText(bool modified) { return modified ? "*" : " "; }

std::string PositionPaneText(int focused, int rows, int hidden) {
    // Focused index 4 of 20 rows gives "5/20"; with 30 more hidden it becomes "5/20 - 50".
    std::string s = StrFormat("%d/%d", focused >= 0 ? focused + 1 : 0, rows);
    if (hidden > 0) s += StrFormat(" - %d", rows + hidden);
    return s;
}

std::string SelectedPaneText(int selected) { return StrFormat(" Sel: %u", static_cast<unsigned>(selected)); }

std::string FormatPaneText(const FormatChars& c, int saveVariantPlusOne) {
    // A NUL or control byte would cut or garble the pane; a blank stands in.
    auto shown = [](char ch) { return static_cast<unsigned char>(ch) < 32 ? ' ' : ch; };
    return StrFormat(" %c %c %c %d", shown(c.delimiter), shown(c.headerDelimiter), shown(c.quote),
                     saveVariantPlusOne);
}

StatusPaneTexts StatusPanesFor(const Table* t, const FormatChars& chars) {
    StatusPaneTexts p;
    // Without a table the first three panes stay empty, but the delimiters are still shown, with 0
    // as the variant.
    if (!t) {
        p.format = FormatPaneText(chars, 0);
        return p;
    }
    p.modified = ModifiedPaneText(t->Modified());
    p.position =
        PositionPaneText(t->FocusedIndex(), t->RecordCount(), static_cast<int>(t->HiddenRecords().size()));
    p.selected = SelectedPaneText(t->SelectedCount());
    // Adding 1 keeps save format 0 apart from the 0 that means no table.
    p.format = FormatPaneText(chars, t->SaveFormat() + 1);
    return p;
}

}  // namespace mirelo
