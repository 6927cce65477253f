#include "game/scenes/RiderFigure.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/race/EnableRagdoll.h"
#include "game/race/IKHandler.h"
#include "game/race/ResetPosition.h"
#include "game/race/RiderRagdoll.h"
#include "game/scenes/BikeModels.h"
#include "game/scenes/RaceTrackLayers.h"

namespace pm::game {
namespace {

using anim::AnimationClip;
using anim::Animator;
using anim::IKGoal;

constexpr float kThigh = 0.42f, kShin = 0.42f, kUpperArm = 0.30f, kForearm = 0.28f;
constexpr glm::vec3 kHipsAt(0, 0.08f, 0);
// Per side: the suffix of its joints and the sign of +X (the rider's right).
constexpr std::array<std::pair<const char*, float>, 2> kSides{{{"L", -1.0f}, {"R", 1.0f}}};

glm::quat AboutX(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }
glm::quat AboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }
glm::mat4 At(glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); }
std::string Sided(const char* joint, const char* side) { return std::string(joint) + side; }

anim::Skeleton MakeSkeleton() {
    anim::Skeleton s;
    const int hips = s.AddJoint("Hips", -1, kHipsAt);
    const int spine = s.AddJoint("Spine", hips, {0, 0.14f, 0});
    const int chest = s.AddJoint("Chest", spine, {0, 0.16f, 0});
    const int neck = s.AddJoint("Neck", chest, {0, 0.2f, 0});
    s.AddJoint("Head", neck, {0, 0.1f, 0});
    for (const auto& [side, x] : kSides) {
        const int thigh = s.AddJoint(Sided("Thigh", side), hips, {x * 0.14f, 0, 0});
        const int shin = s.AddJoint(Sided("Shin", side), thigh, {0, -kThigh, 0});
        s.AddJoint(Sided("Foot", side), shin, {0, -kShin, 0});
        const int shoulder = s.AddJoint(Sided("Shoulder", side), chest, {x * 0.06f, 0.15f, 0});
        const int upper = s.AddJoint(Sided("UpperArm", side), shoulder, {x * 0.12f, 0, 0});
        const int fore = s.AddJoint(Sided("Forearm", side), upper, {0, -kUpperArm, 0});
        s.AddJoint(Sided("Hand", side), fore, {0, -kForearm, 0});
    }
    return s;
}

// A pose of the whole figure: a local rotation for every joint a clip drives, and the hips' place
// (every pose sets both, so no state leaves a joint where another put it).
struct FigurePose {
    std::map<std::string, glm::quat> rotations;
    glm::vec3 hips = kHipsAt;
};

// Seated: `crouch` 0 upright .. 1 tucked down behind the bars, `roll` -1 leaning left .. 1 right.
FigurePose Seated(float crouch, float roll) {
    FigurePose p;
    // A negative turn about Z tips the figure's up toward +X, its right.
    p.rotations["Hips"] = AboutZ(-12 * roll);
    p.rotations["Spine"] = AboutX(28 + 10 * crouch) * AboutZ(-10 * roll);
    p.rotations["Chest"] = AboutX(28 + 12 * crouch);
    p.rotations["Neck"] = AboutX(-38 - 16 * crouch);
    p.rotations["Head"] = AboutX(-16 - 6 * crouch);
    p.hips = kHipsAt - glm::vec3(0, 0.03f * crouch, 0.04f * crouch);
    for (const auto& [side, x] : kSides) {
        // The inner knee comes up in a lean, the outer one drops.
        const float inner = roll * x;
        p.rotations[Sided("Thigh", side)] = AboutX(-40 - 8 * crouch - 6 * inner) * AboutZ(x * (30 + 4 * std::max(0.0f, -inner)));
        p.rotations[Sided("Shin", side)] = AboutX(60 + 10 * crouch);
        p.rotations[Sided("Foot", side)] = AboutX(-20);
        p.rotations[Sided("Shoulder", side)] = glm::quat(1, 0, 0, 0);
        p.rotations[Sided("UpperArm", side)] = AboutX(-110 + 12 * crouch) * AboutZ(x * 15);
        p.rotations[Sided("Forearm", side)] = AboutX(-15 - 15 * crouch);
        p.rotations[Sided("Hand", side)] = glm::quat(1, 0, 0, 0);
    }
    return p;
}

// Up off the seat on the pegs, knees bent to take the landing.
FigurePose Standing() {
    FigurePose p = Seated(0, 0);
    p.hips = kHipsAt + glm::vec3(0, 0.06f, 0.04f);
    p.rotations["Spine"] = AboutX(34);
    p.rotations["Chest"] = AboutX(26);
    for (const auto& [side, x] : kSides) {
        p.rotations[Sided("Thigh", side)] = AboutX(-28) * AboutZ(x * 10);
        p.rotations[Sided("Shin", side)] = AboutX(48);
    }
    return p;
}

// A leg swung out to the side (nac-nac) on the side given, or both legs kicked back (superman).
enum class Trick { LeftLeg, BothLegsBack, RightLeg };

FigurePose TrickPose(Trick trick) {
    FigurePose p = Standing();
    for (const auto& [side, x] : kSides) {
        const bool out = (trick == Trick::LeftLeg && x < 0) || (trick == Trick::RightLeg && x > 0);
        if (out) {
            p.rotations[Sided("Thigh", side)] = AboutX(-30) * AboutZ(x * 70);
            p.rotations[Sided("Shin", side)] = AboutX(15);
        } else if (trick == Trick::BothLegsBack) {
            p.rotations[Sided("Thigh", side)] = AboutX(55) * AboutZ(x * 6);
            p.rotations[Sided("Shin", side)] = AboutX(20);
        }
    }
    if (trick == Trick::BothLegsBack) {
        p.hips = kHipsAt + glm::vec3(0, 0.07f, 0.08f);
        p.rotations["Spine"] = AboutX(42);
    }
    return p;
}

// A clip through the poses at their times: every joint of the first pose gets a track.
std::shared_ptr<AnimationClip> Clip(std::string name, bool loop, const std::vector<std::pair<float, FigurePose>>& keys) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->loop = loop;
    const anim::Skeleton& skeleton = RiderSkeleton();
    for (const auto& [joint, unused] : keys.front().second.rotations) {
        anim::JointTrack track{skeleton.Path(skeleton.Find(joint)), {}, {}};
        for (const auto& [time, pose] : keys) track.rotation.keys.push_back({time, pose.rotations.at(joint)});
        if (joint == "Hips")
            for (const auto& [time, pose] : keys) track.position.keys.push_back({time, pose.hips});
        clip->joints.push_back(std::move(track));
    }
    return clip;
}

std::shared_ptr<AnimationClip> Held(std::string name, const FigurePose& pose) { return Clip(std::move(name), true, {{0.0f, pose}}); }

// The lean by "right" at one crouch.
std::shared_ptr<const anim::BlendTree> Lean(float crouch, const char* name) {
    auto tree = std::make_shared<anim::BlendTree>();
    tree->parameter = kRiderRight;
    tree->children = {{-1, Held(std::string(name) + "LeanLeft", Seated(crouch, -1))},
                      {0, Held(name, Seated(crouch, 0))},
                      {1, Held(std::string(name) + "LeanRight", Seated(crouch, 1))}};
    return tree;
}

struct RiderMotions {
    anim::Motion riding;
    std::shared_ptr<const AnimationClip> airborne;
    std::array<std::shared_ptr<const AnimationClip>, std::size(kTrickStates)> tricks;  // in kTrickStates' order
};

const RiderMotions& Motions() {
    static const RiderMotions motions = [] {
        RiderMotions m;
        auto crouch = std::make_shared<anim::BlendTree>();
        crouch->parameter = kRiderSpeed;
        crouch->children = {{0, Lean(0, "Riding")}, {kFullCrouchSpeed, Lean(1, "Crouched")}};
        m.riding = crouch;
        m.airborne = Held("Airborne", Standing());
        const FigurePose riding = Seated(0, 0);
        const Trick tricks[] = {Trick::LeftLeg, Trick::BothLegsBack, Trick::RightLeg};
        for (size_t i = 0; i < std::size(kTrickStates); ++i) {
            const FigurePose peak = TrickPose(tricks[i]);
            m.tricks[i] = Clip(kTrickStates[i], false, {{0.0f, riding}, {0.3f, peak}, {0.75f, peak}, {1.05f, riding}});
        }
        return m;
    }();
    return motions;
}

// The ragdoll's capsules, each on a joint of the figure and lying along its part in the bind pose (a
// capsule takes in the joints below it that have none: the spine, the neck, the feet and hands). Of
// similar mass, so that the solver holds the chain together; knees and elbows hinge about the joint's
// X axis, the rest swing in a cone about the part's length.
struct RagdollPart {
    const char* joint;
    bool sided;          // one per side: its joint is the side's (its name takes the suffix)
    const char* parent;  // the part it hangs from; none for the pelvis
    float radius, height, centreY, kg;
    Joint::Kind kind;
    float spanOrMin, spanOrMax;  // cone: swing spans; hinge: bend range from the straight limb
    float along;                 // cone: +1 the part goes up from its joint, -1 down
};
constexpr RagdollPart kRagdollParts[] = {
    {"Hips", false, nullptr, 0.13f, 0.44f, 0.1f, 9, Joint::Kind::ConeTwist, 0, 0, 0},
    {"Chest", false, "Hips", 0.13f, 0.4f, 0.12f, 9, Joint::Kind::ConeTwist, 30, 30, 1},
    {"Head", false, "Chest", 0.13f, 0.32f, 0.1f, 6, Joint::Kind::ConeTwist, 40, 40, 1},
    {"Thigh", true, "Hips", 0.075f, 0.56f, -0.21f, 8, Joint::Kind::ConeTwist, 45, 45, -1},
    {"Shin", true, "Thigh", 0.065f, 0.58f, -0.24f, 7, Joint::Kind::Hinge, 0, 90, 0},
    {"UpperArm", true, "Chest", 0.05f, 0.36f, -0.15f, 6, Joint::Kind::ConeTwist, 90, 90, -1},
    {"Forearm", true, "UpperArm", 0.045f, 0.42f, -0.18f, 6, Joint::Kind::Hinge, -90, 0, 0},
};
constexpr float kRagdollDrag = 0.05f, kRagdollAngularDrag = 0.85f;

// The capsules under an inactive "Ragdoll" of the figure, in the order of kRagdollParts (each side's
// limbs after the trunk), and the figure's RiderRagdoll that throws them.
void BuildRagdoll(Engine& engine, RiderFigure& figure) {
    const anim::Skeleton& s = RiderSkeleton();
    Object& rig = engine.CreateObject("Ragdoll", &figure.root->GetTransform());
    rig.SetActive(false);
    auto& ragdoll = figure.root->AddComponent<RiderRagdoll>();
    ragdoll.rig = &rig;
    std::map<std::string, Rigidbody*> bodies;
    const auto add = [&](const RagdollPart& part, const char* side) {
        const std::string name = Sided(part.joint, side);
        Object& o = engine.CreateObject("Ragdoll " + name, &rig.GetTransform());
        o.SetLayer(kRiderRagdollLayer);
        auto& capsule = o.AddComponent<CapsuleCollider>(part.radius, part.height);
        capsule.SetCenter({0, part.centreY, 0});
        auto& body = o.AddComponent<Rigidbody>();
        body.SetMass(part.kg);
        body.SetDrag(kRagdollDrag);
        body.SetAngularDrag(kRagdollAngularDrag);
        body.SetContinuousCollision(true);
        bodies[name] = &body;
        RiderRagdoll::Bone bone{&body, figure.joints.at(static_cast<size_t>(s.Find(name))), {}, 0, 0};
        if (part.parent) {
            // A limb hangs from the part above it on its own side, or from the trunk.
            auto above = bodies.find(Sided(part.parent, side));
            if (above == bodies.end()) above = bodies.find(part.parent);
            Rigidbody* parent = above->second;
            if (part.kind == Joint::Kind::Hinge) {
                auto& hinge = o.AddComponent<HingeJoint>();
                hinge.axis = {1, 0, 0};
                hinge.connectedBody = parent;
                bone.hinge = &hinge;
                bone.minBend = part.spanOrMin;
                bone.maxBend = part.spanOrMax;
            } else {
                auto& cone = o.AddComponent<ConeTwistJoint>();
                cone.axis = {0, part.along, 0};
                cone.swingSpan1 = part.spanOrMin;
                cone.swingSpan2 = part.spanOrMax;
                cone.twistSpan = 0;
                cone.connectedBody = parent;
            }
        }
        ragdoll.bones.push_back(bone);
    };
    for (const RagdollPart& part : kRagdollParts)
        if (!part.sided) add(part, "");
    for (const auto& [side, x] : kSides)
        for (const RagdollPart& part : kRagdollParts)
            if (part.sided) add(part, side);
    figure.ragdoll = &ragdoll;
}

}  // namespace

const anim::Skeleton& RiderSkeleton() {
    static const anim::Skeleton skeleton = MakeSkeleton();
    return skeleton;
}

void SetUpRiderAnimator(Animator& animator) {
    const RiderMotions& m = Motions();
    animator.AddFloat(kRiderSpeed);
    animator.AddFloat(kRiderRight);
    animator.AddBool(kRiderGrounded, true);
    for (const char* trigger : kRiderTrickTriggers) animator.AddTrigger(trigger);

    animator.AddState(kRidingState, m.riding);
    animator.AddState(kAirborneState, m.airborne);
    using Mode = Animator::Condition::Mode;
    animator.AddTransition({kRidingState, kAirborneState, {{kRiderGrounded, Mode::IfNot}}, false, 1, 0.15f});
    animator.AddTransition({kAirborneState, kRidingState, {{kRiderGrounded, Mode::If}}, false, 1, 0.1f});
    for (size_t i = 0; i < std::size(kTrickStates); ++i) {
        animator.AddState(kTrickStates[i], m.tricks[i]);
        for (const char* from : {kRidingState, kAirborneState})
            animator.AddTransition({from, kTrickStates[i], {{kRiderTrickTriggers[i], Mode::If}}, false, 1, 0.1f});
        animator.AddTransition({kTrickStates[i], kRidingState, {}, true, 1, 0.15f});
    }

    // Knees bend forward and out, round the tank; elbows out and down.
    const anim::Skeleton& s = RiderSkeleton();
    for (const auto& [side, x] : kSides) {
        const bool left = x < 0;
        animator.SetIKLimb(left ? IKGoal::LeftFoot : IKGoal::RightFoot,
                           {s.Path(s.Find(Sided("Thigh", side))), s.Path(s.Find(Sided("Shin", side))),
                            s.Path(s.Find(Sided("Foot", side))), {x * 2.0f, 0, 1}});
        animator.SetIKLimb(left ? IKGoal::LeftHand : IKGoal::RightHand,
                           {s.Path(s.Find(Sided("UpperArm", side))), s.Path(s.Find(Sided("Forearm", side))),
                            s.Path(s.Find(Sided("Hand", side))), {x, -0.4f, -0.3f}});
    }
}

void SetRagdollCollisions(PhysicsWorld& world) {
    for (int layer : {kRiderRagdollLayer, 0, kTrackGateLayer}) world.IgnoreLayerCollision(kRiderRagdollLayer, layer);
}

std::shared_ptr<Mesh> MakeRiderMesh(const RiderColours& c) {
    const anim::Skeleton& s = RiderSkeleton();
    anim::SkinBuilder skin(s, "Rider");
    ShapeBuilder b("RiderPart");
    // Parts in each joint's space (in the bind pose a joint is not turned, so +Y is up, +Z forward).
    const auto on = [&](const std::string& joint) { skin.Add(*b.Finish(), s.Find(joint)); };

    b.Box(At({0, 0, -0.01f}), {0.36f, 0.14f, 0.2f}, c.suit);
    on("Hips");
    b.Box(At({0, 0.08f, 0}), {0.28f, 0.18f, 0.18f}, c.suit);
    on("Spine");
    b.Box(At({0, 0.09f, 0}), {0.34f, 0.22f, 0.2f}, c.suit);
    b.Box(At({0, 0.09f, 0.1f}), {0.08f, 0.2f, 0.012f}, c.trim);
    b.Box(At({0, 0.1f, -0.1f}), {0.2f, 0.14f, 0.012f}, c.trim);
    on("Chest");
    b.Tube({0, -0.02f, 0}, {0, 0.1f, 0}, 0.045f, c.suit);
    on("Neck");
    b.Ellipsoid(glm::scale(At({0, 0.1f, 0}), {0.13f, 0.14f, 0.15f}), c.helmet);
    b.Box(At({0, 0.11f, 0.115f}), {0.17f, 0.06f, 0.05f}, c.visor);
    b.Box(At({0, 0.02f, 0.13f}), {0.1f, 0.06f, 0.08f}, c.helmet);
    b.Box(glm::rotate(At({0, 0.22f, 0.12f}), glm::radians(-15.0f), glm::vec3(1, 0, 0)), {0.16f, 0.015f, 0.12f}, c.trim);
    on("Head");
    for (const auto& [side, x] : kSides) {
        b.Tube({0, 0, 0}, {0, -kThigh, 0}, 0.07f, c.suit);
        on(Sided("Thigh", side));
        b.Tube({0, 0, 0}, {0, -0.18f, 0}, 0.055f, c.suit);
        b.Tube({0, -0.15f, 0}, {0, -kShin, 0}, 0.065f, c.boots);
        b.Ellipsoid(glm::scale(At({0, 0, 0.02f}), glm::vec3(0.07f)), c.trim);
        on(Sided("Shin", side));
        b.Box(At({0, -0.03f, 0.05f}), {0.1f, 0.07f, 0.24f}, c.boots);
        on(Sided("Foot", side));
        b.Ellipsoid(glm::scale(At({x * 0.07f, 0, 0}), {0.08f, 0.07f, 0.08f}), c.suit);
        on(Sided("Shoulder", side));
        b.Tube({0, 0, 0}, {0, -kUpperArm, 0}, 0.048f, c.suit);
        on(Sided("UpperArm", side));
        b.Tube({0, 0, 0}, {0, -kForearm + 0.05f, 0}, 0.042f, c.suit);
        b.Tube({0, -kForearm + 0.06f, 0}, {0, -kForearm, 0}, 0.047f, c.gloves);
        on(Sided("Forearm", side));
        b.Box(At({0, -0.05f, 0}), {0.06f, 0.1f, 0.08f}, c.gloves);
        on(Sided("Hand", side));
    }
    return skin.Build();
}

RiderFigure BuildRiderFigure(Engine& engine, const RiderColours& colours, Transform* parent) {
    RiderFigure figure;
    figure.root = &engine.CreateObject("Rider", parent);
    const anim::Skeleton& s = RiderSkeleton();
    figure.joints = s.CreateJoints(engine, figure.root->GetTransform());
    figure.skin = &figure.root->AddComponent<SkinnedMeshRenderer>();
    figure.skin->mesh = MakeRiderMesh(colours);
    figure.skin->SetSharedMaterial(BikeMaterial());
    s.Bind(*figure.skin, figure.joints);
    figure.animator = &figure.root->AddComponent<Animator>();
    SetUpRiderAnimator(*figure.animator);
    BuildRagdoll(engine, figure);
    return figure;
}

RiderFigure SeatRiderOnBike(Engine& engine, Object& bikeRoot, int bike, const RiderColours& colours) {
    const float scale = BikeTraitsOf(bike).scale;
    const glm::vec3 kMirror(-1, 1, 1);
    const std::pair<const char*, glm::vec3> points[] = {{"GripR", kRightGrip},
                                                        {"GripL", kRightGrip * kMirror},
                                                        {"PegR", kRightPeg},
                                                        {"PegL", kRightPeg * kMirror}};
    Transform* placed[4];
    for (size_t i = 0; i < 4; ++i) {
        placed[i] = &engine.CreateObject(points[i].first, &bikeRoot.GetTransform()).GetTransform();
        placed[i]->SetLocalPosition(points[i].second * scale);
        // Hands close round the bar pointing forward and down; boots rest flat.
        if (i < 2) placed[i]->SetLocalRotation(AboutX(-70));
    }
    RiderFigure figure = BuildRiderFigure(engine, colours, &bikeRoot.GetTransform());
    const glm::vec3 seat = kRiderSeat * scale;
    figure.root->GetTransform().SetLocalPosition(seat);
    figure.root->GetTransform().SetLocalScale(glm::vec3(scale));
    // A headless race draws nobody: the pose matters there only to the ragdoll, which asks for it.
    figure.animator->cullingMode = Animator::Culling::CullUpdateTransforms;
    // The rider falls when the bike does (its RiderRagdoll throws it) and is put back on the seat when
    // it sits again.
    figure.root->AddComponent<EnableRagdoll>();
    auto& back = figure.root->AddComponent<ResetPosition>();
    back.xValue = seat.x;
    back.yValue = seat.y;
    back.zValue = seat.z;
    back.resetOnEnable = true;
    auto& pin = figure.root->AddComponent<IKHandler>();
    pin.animator = figure.animator;
    pin.ikActive = true;
    pin.IKPoints = {placed[0], placed[1], placed[2], placed[3]};
    return figure;
}

}  // namespace pm::game
