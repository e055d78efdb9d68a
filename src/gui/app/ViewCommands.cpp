/*
 * Keeps one process-wide map from command id to handler; registering, running, copying and
 * restoring all go through it.
 */
#include "app/ViewCommands.h"

#include <unordered_map>
#include <utility>

namespace {
// Built on the first call, so code that registers during static initialisation already finds a
// usable map.
std::unordered_map<int, ViewCommandHandler>& Handlers() {
    static std::unordered_map<int, ViewCommandHandler> handlers;
    return handlers;
}
}  // namespace

void RegisterViewCommand(int id, ViewCommandHandler handler) { Handlers()[id] = std::move(handler); }

bool RunViewCommand(int id, CMirelo01View& view) {
    auto it = Handlers().find(id);
    // An id registered with an empty function counts as not run, though HasViewCommand still
    // reports it; calling it would throw std::bad_function_call.
    if (it == Handlers().end() || !it->second) return false;
    it->second(view);
    return true;
}

bool HasViewCommand(int id) { return Handlers().count(id) != 0; }

void ClearViewCommands() { Handlers().clear(); }

std::unordered_map<int, ViewCommandHandler> SnapshotViewCommands() { return Handlers(); }

void RestoreViewCommands(std::unordered_map<int, ViewCommandHandler> handlers) { Handlers() = std::move(handlers); }
