#pragma once
#include <concepts>
#include <cstdint>

#include "engine/object/Handle.h"

namespace pm {

class Behaviour;
class Object;
class Transform;

// The frame hooks a behaviour class overrides, found where the class is known: the frame loops pass
// a behaviour by, unread, in a loop whose hook its class leaves to Behaviour's empty one. An
// override of any access counts as one.
struct FrameHooks {
    enum : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };
    template <class T>
    static constexpr uint8_t Of() {
        uint8_t used = 0;
        if constexpr (!requires { { &T::FixedUpdate } -> std::same_as<void (Behaviour::*)()>; }) used |= kFixedUpdate;
        if constexpr (!requires { { &T::Update } -> std::same_as<void (Behaviour::*)()>; }) used |= kUpdate;
        if constexpr (!requires { { &T::LateUpdate } -> std::same_as<void (Behaviour::*)()>; }) used |= kLateUpdate;
        return used;
    }
};

// A part of an object. The object owns it; it lives and dies with the object.
class Component : public Handled {
public:
    Object& GetObject() const { return *object_; }
    Transform& GetTransform() const { return *transform_; }

private:
    friend class Object;
    friend class Engine;
    Object* object_ = nullptr;
    Transform* transform_ = nullptr;  // its object's
};

}  // namespace pm
