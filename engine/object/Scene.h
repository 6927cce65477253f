#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/AsyncOperation.h"

namespace pm {

class Engine;
class Object;

// A loaded (or loading) scene: its root objects in creation order.
class Scene {
public:
    const std::string& Name() const { return name_; }
    // -1 for the scene of objects that survive loads.
    int BuildIndex() const { return buildIndex_; }
    bool IsLoaded() const { return loaded_; }
    const std::vector<Object*>& Roots() const { return roots_; }
    // Unique over the process: tells a scene from one built later at the same address.
    uint64_t Id() const { return id_; }

private:
    friend class Engine;
    Scene(std::string name, int buildIndex, uint64_t id) : name_(std::move(name)), buildIndex_(buildIndex), id_(id) {}
    std::string name_;
    int buildIndex_ = -1;
    uint64_t id_ = 0;
    bool loaded_ = false;
    std::vector<Object*> roots_;
};

// Builds a scene's content: creates its objects, attaches behaviours, sets their fields. No hook runs
// while it builds.
using SceneBuilder = std::function<void(Engine&)>;

// Every scene of the game, at a fixed build index. A scene whose content is not built yet has no
// builder; loading it is an error.
class SceneTable {
public:
    struct Entry {
        int buildIndex;
        std::string name;
        SceneBuilder build;
    };

    // Appends a scene at the next build index.
    SceneTable& Add(std::string name, SceneBuilder build = {});
    // Gives a listed scene its builder.
    void SetBuilder(const std::string& name, SceneBuilder build);

    const Entry* Find(const std::string& name) const;
    const Entry* Find(int buildIndex) const;
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

// An asynchronous scene load: progress 0..1, done once the new scene has replaced the old one.
class SceneLoad final : public AsyncOperation {
public:
    const std::string& SceneName() const { return sceneName_; }

private:
    friend class Engine;
    std::string sceneName_;
};

}  // namespace pm
