#pragma once
// Which commands are enabled and checked, as a pure function of the active table
// and the frame. The frame's update pass asks this for every action it holds.
#include <array>

namespace mirelo {

class Table;

// What the rules read of the active table; everything is O(1) to collect.
struct TableCommandState {
    bool tableReady = false;
    int rows = 0;
    int columns = 0;
    int focused = -1;
    int selected = 0;
    int lastClickRow = -1;     // -2: the header
    int lastClickColumn = -1;  // column index
    int lastClickDisplayPos = -1;
    std::array<int, 3> sortColumns{-1, -1, -1};
    std::array<int, 3> sortKinds{1, 1, 1};
    int filterMode = 0;
    bool hasHidden = false;
    bool canUndo = false;  // the table's history has a step to undo
    bool canRedo = false;
    bool fieldEditorOpen = false;
    bool documentHasPath = false;
};

TableCommandState CollectTableState(const Table& t, bool fieldEditorOpen, bool documentHasPath);

struct FrameCommandState {
    int documentCount = 0;
    int activeDocument = -1;  // document order index of the active child, -1 none
    bool clipboardHasText = false;
};

struct CommandState {
    bool enabled = false;
    bool checked = false;
    bool checkable = false;
};

// `table` is null when no table view is active.
CommandState EvaluateCommand(int id, const TableCommandState* table, const FrameCommandState& frame);

}  // namespace mirelo
