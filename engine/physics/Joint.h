#pragma once
#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm {

class Rigidbody;
namespace detail {
struct JointRecord;
}

// Ties the rigid body of its object to another body (or to the world, when `connectedBody` is
// null) at `anchor`, a point in the object's local space. The joint's frame is taken from the poses
// the two have when it first joins the world: build the pose you want as the joint's rest, then
// enable. Set fields before the joint joins the world.
class Joint : public Behaviour {
public:
    enum class Kind { Hinge, ConeTwist, Fixed };
    ~Joint() override;
    Kind GetKind() const { return kind_; }

    Ref<Rigidbody> connectedBody;
    glm::vec3 anchor{0.0f};
    // Hinge: the axis it turns about; cone twist: the axis it twists about (the cone's centre line).
    glm::vec3 axis{1, 0, 0};
    // Whether the two joined bodies collide with each other.
    bool enableCollision = false;

protected:
    explicit Joint(Kind kind) : kind_(kind) {}
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsWorld;
    Kind kind_;
    detail::JointRecord* record_ = nullptr;
};

// Turns about one axis, between limits in degrees (a knee: 0..90, an elbow: -90..0).
class HingeJoint final : public Joint {
public:
    HingeJoint() : Joint(Kind::Hinge) {}
    bool useLimits = false;
    float minAngle = 0, maxAngle = 0;
};

// Swings inside a cone and twists about its axis, spans in degrees (a hip: 45, 45, 0; a shoulder:
// 90, 90, 0).
class ConeTwistJoint final : public Joint {
public:
    ConeTwistJoint() : Joint(Kind::ConeTwist) {}
    float swingSpan1 = 45, swingSpan2 = 45, twistSpan = 0;
};

// Holds the two together as they were.
class FixedJoint final : public Joint {
public:
    FixedJoint() : Joint(Kind::Fixed) {}
};

}  // namespace pm
