#pragma once
// Comparison kind codes. The codes are stored in files (Extra header, companion
// file), and each kind's sort-menu command is kSortMenuBase + code.
namespace mirelo {

enum SortKind : int {
    kSortGeneric = 1,
    kSortCaseSensitive = 2,
    kSortNumeric = 3,
    kSortDateDMY = 4,
    kSortDateMDY = 5,
    kSortDateMY = 6,
    kSortTime = 7,
    kSortLength = 8,
    kSortAuto = 9,
    kSortNone = 10,
};

constexpr int kSortMenuBase = 32873;                           // command = base + code
constexpr int kCmdSortGeneric = kSortMenuBase + kSortGeneric;  // 32874
constexpr int kCmdSortNone = kSortMenuBase + kSortNone;        // 32883

// The menu and kind-list text of a code (1..10); empty for other codes. Every list of
// kind names (menus, dialogs, the batch tool's info) takes them from here.
const char* SortKindName(int code);

}  // namespace mirelo
