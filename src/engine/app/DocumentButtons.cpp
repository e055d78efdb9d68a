#include "engine/app/DocumentButtons.h"

#include "engine/app/CommandIds.h"

namespace mirelo {

int DocumentButtons::CommandOf(int k) { return ID_DOCBAR_FIRST + k; }

int DocumentButtons::IndexOfCommand(int id) const {
    int k = id - ID_DOCBAR_FIRST;
    return (k >= 0 && k < Count()) ? k : -1;
}

int DocumentButtons::IndexOf(const void* document) const {
    for (int k = 0; k < Count(); ++k)
        if (buttons_[static_cast<size_t>(k)].document == document) return k;
    return -1;
}

int DocumentButtons::Add(const void* document, const std::string& text) {
    if (CommandOf(Count()) > ID_DOCBAR_LAST) return -1;
    buttons_.push_back({document, text});
    return CommandOf(Count() - 1);
}

bool DocumentButtons::Rename(const void* document, const std::string& text) {
    int k = IndexOf(document);
    if (k < 0) return false;
    buttons_[static_cast<size_t>(k)].text = text;
    return true;
}

void DocumentButtons::Remove(const void* closing, int windowsOpen) {
    if (buttons_.empty()) return;
    // The closing document's own button when it is known; the last one stands for a
    // document whose window already went (a failed load).
    int k = IndexOf(closing);
    if (k < 0) {
        if (Count() <= windowsOpen) return;
        k = Count() - 1;
    }
    buttons_.erase(buttons_.begin() + k);
}

}  // namespace mirelo
