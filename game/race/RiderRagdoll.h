#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"

namespace pm {
class Object;
class Rigidbody;
class HingeJoint;
namespace anim {
class Animator;
}
namespace bike {
class BikePhysics;
struct BikeState;
}
namespace vehicle {
class VehicleController;
}
}  // namespace pm

namespace pm::game {

class EnableRagdoll;
class ResetPosition;

// A rider's ragdoll: a capsule body per part of the figure (pelvis, chest, head, upper and lower
// limbs), joined as a body is, all under `rig`, which stays inactive while the rider sits on its bike:
// the bodies are out of the physics, costing nothing. When the bike falls (tipped over, or a hard hit
// head on: the bike model judges both) the rider is thrown: each capsule takes the pose of its joint
// of the figure and the velocity the bike has at that point (after a hit, the velocity the bike had
// before it) and a toss off the bike's top, the figure's EnableRagdoll lets go of the bike, the
// animation stops and the joints follow the capsules.
// Once the bike stands again (put back on the road) the rider sits on it again: the rig goes out, the
// figure's ResetPosition puts it back on the seat and the animation takes over. The bike is the first
// rigid body above the figure (a player's BikePhysics or a computer rider's VehicleController); a
// figure with no bike under it, or without an EnableRagdoll and a ResetPosition, is never thrown.
// Goes on the figure's object, beside its animator.
class RiderRagdoll final : public Behaviour {
public:
    struct Bone {
        Ref<Rigidbody> body;
        Ref<Transform> joint;  // the figure's joint it moves
        // A knee or an elbow: its range in degrees about the joint's X axis, from the bind pose's
        // straight limb. The hinge's frame is taken at the throw, so its limits are set from the bend
        // the limb has then.
        Ref<HingeJoint> hinge;
        float minBend = 0, maxBend = 0;
    };
    std::vector<Bone> bones;  // parents before children; the first is the pelvis, whose place it also gives
    Ref<Object> rig;

    // m/s the rider leaves the bike with along the bike's up, over the bike's own velocity.
    static constexpr float kTossSpeed = 2.5f;
    // A thrown rider starts this far (m) clear of the ground the seated figure was partly in, found
    // by looking down from this far above the bike's centre (or the capsule, if higher).
    static constexpr float kGroundGap = 0.01f;
    static constexpr float kGroundProbe = 0.5f;

    bool Thrown() const { return thrown_; }
    int Throws() const { return throws_; }

protected:
    void OnSceneStart() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    const bike::BikeState* BikeState() const;
    void Throw(const bike::BikeState& state);
    void LiftClearOfGround();
    void Seat();

    Ref<Rigidbody> bike_;
    Ref<bike::BikePhysics> playerBike_;
    Ref<vehicle::VehicleController> computerBike_;
    Ref<Transform> seat_;
    Ref<anim::Animator> animator_;
    Ref<EnableRagdoll> fall_;
    Ref<ResetPosition> reset_;
    bool thrown_ = false;
    int throws_ = 0;
};

}  // namespace pm::game
