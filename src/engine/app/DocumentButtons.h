#pragma once
// The documents bar's buttons: one per open document in creation order, button k
// carrying command 3000 + k, renumbered after every removal.
#include <string>
#include <vector>

namespace mirelo {

class DocumentButtons {
public:
    struct Button {
        const void* document;  // the child frame the button activates
        std::string text;
    };
    int Count() const { return static_cast<int>(buttons_.size()); }
    const Button& At(int k) const { return buttons_[static_cast<size_t>(k)]; }
    static int CommandOf(int k);
    int IndexOfCommand(int id) const;  // -1 when out of range
    int IndexOf(const void* document) const;
    // Returns the new button's command id, or -1 when the id range is used up.
    int Add(const void* document, const std::string& text);
    bool Rename(const void* document, const std::string& text);
    // A document closed: its own button goes; when it has none and there are more
    // buttons than windows, the last one.
    void Remove(const void* closing, int windowsOpen);
    bool Visible(bool docButBar) const { return docButBar && !buttons_.empty(); }

private:
    std::vector<Button> buttons_;
};

}  // namespace mirelo
