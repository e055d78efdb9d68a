#pragma once
// The six print colours, stored as 0x00BBGGRR integers in the settings.
#include <cstdint>

namespace mirelo {

struct PrintColors {
    uint32_t backOdd = 15132390;   // light grey (230, 230, 230)
    uint32_t backEven = 16777215;  // white
    uint32_t backHead = 16777215;  // white
    uint32_t foreOdd = 0;
    uint32_t foreEven = 0;
    uint32_t foreHead = 0;
    bool operator==(const PrintColors&) const = default;
};

inline PrintColors DefaultPrintColors() { return PrintColors{}; }

}  // namespace mirelo
