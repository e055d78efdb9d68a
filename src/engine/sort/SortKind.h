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

constexpr int kSortMenuBase = 32873;                       // command = base + code
constexpr int kCmdSortGeneric = kSortMenuBase + kSortGeneric;  // 32874
constexpr int kCmdSortNone = kSortMenuBase + kSortNone;        // 32883
constexpr int kCmdExtendedSort = 32779;
constexpr int kCmdReSort = 32819;
constexpr int kCmdNoSort = 32820;
constexpr int kCmdSortHelp = 32884;
constexpr int kCmdFullSort = 32893;

// The menu and kind-list text of a code (1..10); empty for other codes.
const char* SortKindName(int code);

}  // namespace mirelo
