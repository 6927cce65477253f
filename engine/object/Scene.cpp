/*
 * Holds the scene list, in which an entry's position is also its build index. Entries are only
 * appended, so an index keeps its meaning, but both lookups return pointers into the vector, which
 * a later Add can invalidate.
 */
#include "engine/object/Scene.h"

#include <stdexcept>

namespace pm {

SceneTable& SceneTable::Add(std::string name, SceneBuilder build) {
    if (Find(name)) throw std::invalid_argument("scene \"" + name + "\" is listed twice in the scene table");
    // The size is read before the entry goes in, so the first scene gets 0 and the third gets 2.
    entries_.push_back({static_cast<int>(entries_.size()), std::move(name), std::move(build)});
    return *this;
}

void SceneTable::SetBuilder(const std::string& name, SceneBuilder build) {
    for (auto& entry : entries_)
        if (entry.name == name) {
            entry.build = std::move(build);
            return;
        }
    throw std::invalid_argument("scene \"" + name + "\" is not in the scene table");
}

const SceneTable::Entry* SceneTable::Find(const std::string& name) const {
    for (const auto& entry : entries_)
        if (entry.name == name) return &entry;
    return nullptr;
}

const SceneTable::Entry* SceneTable::Find(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(entries_.size())) return nullptr;
    return &entries_[buildIndex];
}

}  // namespace pm
