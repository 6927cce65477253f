/*
 * Records an object's active flag and its components, then tells the engine, which runs the hooks
 * that follow.
 */
#include "engine/object/Object.h"

#include "engine/object/Engine.h"

namespace pm {

Object::~Object() = default;

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    GetEngine().OnActiveChanged(*this);
}

void Object::Attach(std::unique_ptr<Component> component, uint8_t frameHooks) {
    Component& c = *component;
    // Set before OnAttached, which may run hooks that use them.
    c.object_ = this;
    c.transform_ = transform_;
    components_.push_back(std::move(component));
    GetEngine().OnAttached(*this, c, frameHooks);
}

}  // namespace pm
