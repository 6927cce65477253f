#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace pm {

class Behaviour;
class Scene;
class Transform;

// A scene object: a name, a tag, a layer, an active flag, a transform and its components.
class Object final : public Handled {
public:
    ~Object() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    // True when this object and all its parents are active.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() const { return *transform_; }
    Scene& GetScene() const { return *scene_; }

    // Adds a component. On an object active in the hierarchy (outside a scene build) its created and
    // enabled hooks run before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        uint8_t frameHooks = 0;
        if constexpr (std::is_base_of_v<Behaviour, T>) frameHooks = FrameHooks::Of<T>();
        Attach(std::move(component), frameHooks);
        return ref;
    }

    // The first live component of type T on this object, or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsMarkedForDestruction()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsMarkedForDestruction()) out.push_back(t);
        return out;
    }
    // Searches this object, then its children depth first; inactive objects only if asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Searches this object, then its parents.
    template <class T>
    T* GetComponentInParent() const;

    size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(size_t i) const { return *components_[i]; }

private:
    friend class Engine;
    friend class Transform;
    Object() = default;
    void Attach(std::unique_ptr<Component> component, uint8_t frameHooks);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set by the engine once the object is placed in a loaded scene
    bool destroying_ = false;         // its destroyed hooks are running: destroying it again does nothing
    Scene* scene_ = nullptr;
    uint64_t creationOrder_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;  // the transform first
};

}  // namespace pm

#include "engine/object/Transform.h"

namespace pm {

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy_)
        if (T* t = GetComponent<T>()) return t;
    for (size_t i = 0; i < transform_->ChildCount(); ++i)
        if (T* t = transform_->Child(i).GetObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (includeInactive || activeInHierarchy_)
        for (T* t : GetComponents<T>()) out.push_back(t);
    for (size_t i = 0; i < transform_->ChildCount(); ++i)
        for (T* t : transform_->Child(i).GetObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* Object::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->Parent())
        if (T* found = t->GetObject().GetComponent<T>()) return found;
    return nullptr;
}

}  // namespace pm
