#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/Skeleton.h"

namespace pm {
class Engine;
class PhysicsWorld;
class Mesh;
class Object;
class SkinnedMeshRenderer;
class Transform;
}  // namespace pm

namespace pm::game {

class RiderRagdoll;

// A rider's colours: helmet shell, visor, suit, the suit's stripes, boots and gloves.
struct RiderColours {
    glm::vec4 helmet;
    glm::vec4 visor;
    glm::vec4 suit;
    glm::vec4 trim;
    glm::vec4 boots;
    glm::vec4 gloves;
};

// The rider's joints. Figure space is the bike's: +Z forward, +Y up, +X the rider's right; the origin
// is where the rider sits on the seat. Joints: Hips, Spine, Chest, Neck, Head, and per side (suffix L,
// R) Thigh, Shin, Foot below the hips and Shoulder, UpperArm, Forearm, Hand below the chest. In the
// bind pose the limbs hang straight down; the clips seat the rider.
const anim::Skeleton& RiderSkeleton();

// Animator parameters and states of the rider, names as the race sets them.
inline constexpr const char* kRiderSpeed = "speed";        // km/h: the rider crouches as it grows
inline constexpr const char* kRiderRight = "right";        // -1 leaning left .. 1 leaning right
inline constexpr const char* kRiderGrounded = "grounded";  // false: the airborne pose
inline constexpr const char* kRiderTrickTriggers[] = {"Left", "Jump", "Right"};
inline constexpr const char* kRidingState = "Riding";
inline constexpr const char* kAirborneState = "Airborne";
inline constexpr const char* kTrickStates[] = {"TrickLeft", "TrickJump", "TrickRight"};
// The speed at which the crouch is full.
inline constexpr float kFullCrouchSpeed = 120.0f;

// Made once, shared by every rider: a state machine of Riding (a crouch by "speed" over a lean by
// "right"), Airborne while "grounded" is false, and a trick per trigger that returns to riding.
void SetUpRiderAnimator(anim::Animator& animator);

struct RiderFigure {
    Object* root = nullptr;
    anim::Animator* animator = nullptr;
    SkinnedMeshRenderer* skin = nullptr;
    std::vector<Transform*> joints;  // in RiderSkeleton's order
    RiderRagdoll* ragdoll = nullptr;  // its capsules, out of the physics until it is thrown
};

// Builds a rider "Rider" under `parent` (call inside a scene build): the joints, a skinned mesh in the
// given colours, an animator set up with the rider's states and its four limbs for inverse kinematics,
// and its ragdoll (capsules on kRiderRagdollLayer under an inactive "Ragdoll").
RiderFigure BuildRiderFigure(Engine& engine, const RiderColours& colours, Transform* parent);

// The collisions of thrown riders in `world`: their capsules tumble over the road and the scenery, and
// pass through the bikes (on the default layer: a capsule would knock the bike it fell from), each
// other and the gates (a limb neither counts a lap nor fails the race).
void SetRagdollCollisions(PhysicsWorld& world);

// The skinned mesh of a rider in these colours, on RiderSkeleton.
std::shared_ptr<Mesh> MakeRiderMesh(const RiderColours& colours);

// Seats a rider on bike `bike` (1..4) as BuildBikeModel made it (`bikeRoot` its root; call inside a
// scene build): points "GripR", "GripL", "PegR", "PegL" on the bike, the figure on the seat at the
// bike's scale, an IKHandler that holds hands on the grips and feet on the pegs, and what throws the
// rider off when the bike falls (EnableRagdoll) and seats it again (ResetPosition to the seat).
RiderFigure SeatRiderOnBike(Engine& engine, Object& bikeRoot, int bike, const RiderColours& colours);

}  // namespace pm::game
