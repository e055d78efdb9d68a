#include "print/ViewPrintState.h"

#include <QObject>
#include <unordered_map>

#include "view/CMirelo01View.h"

namespace {
// Keyed by the view as a QObject: the key is never dereferenced, so the entry can
// go in the view's destroyed signal, when the view is no longer a CMirelo01View.
std::unordered_map<const QObject*, std::unique_ptr<ViewPrintState>>& States() {
    static std::unordered_map<const QObject*, std::unique_ptr<ViewPrintState>> states;
    return states;
}
}  // namespace

ViewPrintState& PrintStateFor(CMirelo01View& view) {
    auto& states = States();
    const QObject* key = &view;
    auto it = states.find(key);
    if (it != states.end()) return *it->second;
    auto state = std::make_unique<ViewPrintState>(view.table());
    ViewPrintState& ref = *state;
    states.emplace(key, std::move(state));
    QObject::connect(&view, &QObject::destroyed, [key] { States().erase(key); });
    return ref;
}

ViewPrintState* FindPrintState(const QObject* view) {
    auto& states = States();
    auto it = states.find(view);
    return it == states.end() ? nullptr : it->second.get();
}
