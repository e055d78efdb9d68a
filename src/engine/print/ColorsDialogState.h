#pragma once
// The Colors dialog's working copy: changed freely while the dialog is open,
// handed back only on OK, so Cancel (after Default, too) changes nothing.
#include "engine/print/PrintColors.h"

namespace mirelo {

enum class ColorsSampleRow { Header, OddLines, EvenLines };

struct SampleColors {
    uint32_t text = 0;
    uint32_t background = 0;
};

class ColorsDialogState {
public:
    explicit ColorsDialogState(const PrintColors& current) : working_(current) {}

    const PrintColors& Working() const { return working_; }
    uint32_t Get(PrintColorSlot s) const { return PrintColorAt(working_, s); }
    // A colour confirmed in the colour chooser.
    void Set(PrintColorSlot s, uint32_t color) { PrintColorAt(working_, s) = color; }
    // The "Default" button.
    void Default() { working_ = DefaultPrintColors(); }
    // The colours a row's sample text is drawn in.
    SampleColors Sample(ColorsSampleRow row) const {
        switch (row) {
            case ColorsSampleRow::Header:
                return {working_.foreHead, working_.backHead};
            case ColorsSampleRow::OddLines:
                return {working_.foreOdd, working_.backOdd};
            case ColorsSampleRow::EvenLines:
                return {working_.foreEven, working_.backEven};
        }
        return {};
    }
    // OK: the colours to hand to the main frame.
    PrintColors Accept() const { return working_; }

private:
    PrintColors working_;
};

}  // namespace mirelo
