/*
 * Stores commands in the order they were added and finds them by id through a map of positions.
 * Add keeps the two in step, and the view helpers go through Find and act only on an entry of View
 * scope that has an action.
 */
#include "gui/base/CommandTable.h"

#include <utility>

bool CommandTable::Add(Command c) {
    if (index_.count(c.id)) {
        refused_.push_back(c.id);
        return false;
    }
    // The size before the push is the new entry's position: the first command gets 0.
    index_[c.id] = entries_.size();
    entries_.push_back(std::move(c));
    return true;
}

const Command* CommandTable::Find(int id) const {
    auto it = index_.find(id);
    // Points into the vector, so a later Add that grows it leaves the pointer dangling.
    return it == index_.end() ? nullptr : &entries_[it->second];
}

bool CommandTable::HasViewAction(int id) const {
    const Command* c = Find(id);
    return c && c->scope == CommandScope::View && c->onView;
}

bool CommandTable::RunOnView(int id, CMirelo01View& view) const {
    const Command* c = Find(id);
    if (!c || c->scope != CommandScope::View || !c->onView) return false;
    c->onView(view);
    return true;
}

bool CommandTable::AddView(const CommandTexts& x, ViewAction action) {
    return Add({.id = x.id,
                .scope = CommandScope::View,
                .text = x.text,
                .keys = x.keys,
                .icon = x.icon,
                .prompt = x.prompt,
                .onView = std::move(action)});
}
