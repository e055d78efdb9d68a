#pragma once
// The on-site field editor's rules: which keys close it, whether closing stores
// the text, the cell it reopens on after the last key, and the horizontal scroll
// that brings its cell into view.
#include <optional>
#include <string>
#include <string_view>

#include "engine/table/Table.h"

namespace mirelo {

enum class EditorKey { None, Tab, Enter, Escape, PageUp, PageDown, Up, Down, Home, End, Other };

struct EditorKeyPress {
    EditorKey key = EditorKey::None;
    bool shift = false;
    bool ctrl = false;
};

struct Cell {
    int row = -1;
    int column = -1;  // column index
    bool operator==(const Cell&) const = default;
};

// Tab, Enter, Page Up/Down, Up, Down and Escape close the editor; Home and End
// only with Ctrl. Every other key edits the text.
bool KeyClosesOnSiteEditor(const EditorKeyPress& press);

// Where the editor opens next after closing with `last` as the last key: Tab and
// Shift+Tab by display position (wrapping), Ctrl+Home / Ctrl+End by column index,
// Up / Down / pages within the rows. No value: editing ends.
std::optional<Cell> OnSiteNextCell(const Table& table, Cell at, const EditorKeyPress& last, int rowsPerPage);

// Closing: with the save-on-close flag and a text that differs from the old
// value, the field is stored (redrawn, modified). True when it was stored.
bool CloseOnSiteEditor(Table& table, Cell at, std::string_view oldValue, std::string_view text,
                       bool saveOnClose);

// Rectangles in the table's client coordinates.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

// Pixels to scroll horizontally so that the cell's text rectangle comes into view
// (negative: to the left; 0: it is in view).
int OnSiteScrollDelta(const Rect& cell, const Rect& client);

}  // namespace mirelo
