#pragma once
#include "engine/object/Handle.h"

namespace pm {

class Object;
class Transform;

// A part of an object. The object owns it; it lives and dies with the object.
class Component : public Handled {
public:
    Object& GetObject() const { return *object_; }
    Transform& GetTransform() const;

private:
    friend class Object;
    friend class Engine;
    Object* object_ = nullptr;
};

}  // namespace pm
