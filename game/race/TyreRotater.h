#pragma once
#include <cstdint>

#include "engine/object/Behaviour.h"

namespace pm::game {

// A wheel that spins about one of its own axes. Under a rigid body (on its object or a parent) it
// spins only while that body moves faster than 1 m/s; a wheel with no body spins all the time.
class TyreRotater final : public Behaviour {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };  // right, up, forward
    Axis RotateAxis = Axis::X;
    std::int32_t speed = 40;  // degrees a second

protected:
    void Update() override;
};

}  // namespace pm::game
