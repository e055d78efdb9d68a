#pragma once
// The six print colours, stored as 0x00BBGGRR integers in the settings.
#include <array>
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

// The colours one by one, as the settings and the Colors dialog walk them.
enum class PrintColorSlot { BackHead, ForeHead, BackOdd, ForeOdd, BackEven, ForeEven };

inline constexpr std::array<PrintColorSlot, 6> kPrintColorSlots{
    PrintColorSlot::BackHead, PrintColorSlot::ForeHead, PrintColorSlot::BackOdd,
    PrintColorSlot::ForeOdd,  PrintColorSlot::BackEven, PrintColorSlot::ForeEven};

// The name of the colour's value in the settings section.
inline const char* PrintColorSettingName(PrintColorSlot s) {
    switch (s) {
        case PrintColorSlot::BackHead:
            return "BackHead";
        case PrintColorSlot::ForeHead:
            return "ForeHead";
        case PrintColorSlot::BackOdd:
            return "BackOdd";
        case PrintColorSlot::ForeOdd:
            return "ForeOdd";
        case PrintColorSlot::BackEven:
            return "BackEven";
        case PrintColorSlot::ForeEven:
            return "ForeEven";
    }
    return "";
}

inline uint32_t& PrintColorAt(PrintColors& c, PrintColorSlot s) {
    switch (s) {
        case PrintColorSlot::BackHead:
            return c.backHead;
        case PrintColorSlot::ForeHead:
            return c.foreHead;
        case PrintColorSlot::BackOdd:
            return c.backOdd;
        case PrintColorSlot::ForeOdd:
            return c.foreOdd;
        case PrintColorSlot::BackEven:
            return c.backEven;
        case PrintColorSlot::ForeEven:
            return c.foreEven;
    }
    return c.backHead;
}

inline uint32_t PrintColorAt(const PrintColors& c, PrintColorSlot s) {
    return PrintColorAt(const_cast<PrintColors&>(c), s);
}

}  // namespace mirelo
