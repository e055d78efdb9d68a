#pragma once
// The engine's clipboard on the system clipboard: plain text in the view's encoding.
#include "engine/edit/Clipboard.h"
#include "gui/base/TextCodec.h"

class QtClipboard final : public mirelo::IClipboard {
public:
    explicit QtClipboard(TextCodec codec) : codec_(codec) {}
    bool Open() override;
    bool Empty() override { return true; }
    int PutText(std::string_view text) override;
    bool GetText(std::string& out) override;
    bool Close() override { return true; }

private:
    TextCodec codec_;
};
