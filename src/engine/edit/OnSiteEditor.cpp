/*
 * Decides what happens around the field editor, while the editor control itself stays with the
 * caller. A key that KeyClosesOnSiteEditor accepts ends the edit, CloseOnSiteEditor stores the
 * text if needed, and OnSiteNextCell names the cell to open next or none. Enter and Escape close
 * without a next cell. OnSiteScrollDelta works on pixels alone.
 */
#include "engine/edit/OnSiteEditor.h"

#include <algorithm>

namespace mirelo {

bool KeyClosesOnSiteEditor(const EditorKeyPress& press) {
    switch (press.key) {
        case EditorKey::Tab:
        case EditorKey::Enter:
        case EditorKey::Escape:
        case EditorKey::PageUp:
        case EditorKey::PageDown:
        case EditorKey::Up:
        case EditorKey::Down:
            return true;
        case EditorKey::Home:
        case EditorKey::End:
            return press.ctrl;
        default:
            return false;
    }
}

std::optional<Cell> OnSiteNextCell(const Table& table, Cell at, const EditorKeyPress& last, int rowsPerPage) {
    const int rows = table.RecordCount();
    const int columns = table.ColumnCount();
    if (rows == 0 || columns == 0) return std::nullopt;
    const int lastRow = rows - 1;
    const int row = std::clamp(at.row, 0, lastRow);
    // A page of fewer than one row would step the wrong way.
    const int page = std::max(rowsPerPage, 1);
    switch (last.key) {
        case EditorKey::Tab: {
            int p = table.ColumnIndexToDisplayPosition(at.column);
            // Wraps within the same row: with 4 columns, Tab at position 3 goes to 0 and Shift+Tab
            // at 0 goes to 3.
            p = last.shift ? (p == 0 ? columns - 1 : p - 1) : (p + 1 == columns ? 0 : p + 1);
            return Cell{row, table.DisplayToColumnIndex(p)};
        }
        case EditorKey::Up:
            return Cell{std::max(row - 1, 0), at.column};
        case EditorKey::Down:
            return Cell{std::min(row + 1, lastRow), at.column};
        case EditorKey::PageUp:
            // A page moves one row less than it shows, so one row stays in common: from row 50
            // with 20 rows per page, up gives 31 and down gives 69.
            return Cell{last.ctrl ? 0 : std::max(row - page + 1, 0), at.column};
        case EditorKey::PageDown:
            return Cell{last.ctrl ? lastRow : std::min(row + page - 1, lastRow), at.column};
        case EditorKey::Home:
            if (last.ctrl) return Cell{row, 0};
            return std::nullopt;
        case EditorKey::End:
            if (last.ctrl) return Cell{row, columns - 1};
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

bool CloseOnSiteEditor(Table& table, Cell at, std::string_view oldValue, std::string_view text,
                       bool saveOnClose) {
    if (!saveOnClose || text == oldValue) return false;
    return table.SetField(at.row, at.column, text);
}

int OnSiteScrollDelta(const Rect& cell, const Rect& client) {
    // For a client of 0 to 500, a cell at 700 to 800 gives 700 + 100 - 500 = 300, which aligns the
    // right edges. A cell wider than the client, 700 to 1400, gives 700, so its beginning shows.
    if (cell.left > client.right) return cell.left + std::min(cell.width(), client.right) - client.right;
    if (cell.left < client.left) return cell.left;
    if (cell.right > client.right) return std::min(client.width(), cell.right - client.right);
    return 0;
}

}  // namespace mirelo
