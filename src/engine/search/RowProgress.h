#pragma once
// Long scans report a running row number (1-based) every 1024 rows; the GUI writes
// it into the status bar's record-position pane.
#include <functional>

namespace mirelo {

using RowProgress = std::function<void(int rowNumber)>;
constexpr int kRowProgressInterval = 1024;

}  // namespace mirelo
