/*
 * Checks that joints hold bodies within their limits while the world is stepped by hand. The hinge
 * and cone tests hang a rod through HangRod, which takes the joint's setup as a callback, then
 * strike its lower end and record the widest swing over 240 steps, or two seconds. The remaining
 * tests join two falling boxes and give a joint no body to act on.
 */
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

namespace pm::testing {
namespace {

using JointTest = PhysicsFixture;

// A rod hanging from the world by its top end, pushed hard sideways.
struct Pendulum {
    Object* rod;
    Rigidbody* body;
};

// The joint is added last, when the rod already has its pose, collider and body. The rod is 2 long
// around y = 4, so a local anchor of (0, 1, 0) is its top end, at world y = 5.
Pendulum HangRod(PhysicsFixture& f, const std::function<void(Object&)>& addJoint) {
    Object& rod = f.engine.CreateObject("Rod");
    rod.GetTransform().SetPosition({0, 4, 0});
    rod.AddComponent<CapsuleCollider>(0.1f, 2.0f);
    auto& body = rod.AddComponent<Rigidbody>();
    addJoint(rod);
    return {&rod, &body};
}

float SwingDegrees(const Object& rod) {
    // The angle of the rod's down direction from straight down, toward +X.
    const glm::vec3 down = -rod.GetTransform().Up();
    // Hanging straight gives atan2(0, 1) = 0, and pointing along +X gives atan2(1, 0) = 90. Any
    // lean along Z is ignored.
    return glm::degrees(std::atan2(down.x, -down.y));
}

TEST_F(JointTest, AHingeTurnsAboutItsAxisWithinItsLimits) {
    Pendulum p = HangRod(*this, [](Object& rod) {
        auto& hinge = rod.AddComponent<HingeJoint>();
        hinge.anchor = {0, 1, 0};
        hinge.axis = {0, 0, 1};
        hinge.useLimits = true;
        hinge.minAngle = -30;
        hinge.maxAngle = 30;
    });
    // The Z part of the push tries to force the rod out of the hinge's plane, which the loop
    // checks it cannot do.
    p.body->AddForceAtPosition({6, 0, 3}, {0, 3, 0}, ForceMode::Impulse);
    float widest = 0;
    for (int i = 0; i < 240; ++i) {
        FixedSteps(1);
        widest = std::max(widest, std::abs(SwingDegrees(*p.rod)));
        // The anchor stays put (give or take the solver's slack as the limit stops the swing) and the
        // rod never leaves the hinge's plane.
        EXPECT_LT(glm::length(p.rod->GetTransform().TransformPoint({0, 1, 0}) - glm::vec3(0, 5, 0)), 0.08f);
        EXPECT_LT(std::abs(p.rod->GetTransform().Position().z), 0.02f);
    }
    // The lower bound proves that the push really drove the rod to its 30 degree limit; without it
    // a stuck rod would pass.
    EXPECT_GT(widest, 25.0f);
    EXPECT_LT(widest, 36.0f);
}

TEST_F(JointTest, AConeTwistKeepsTheSwingInsideItsCone) {
    Pendulum p = HangRod(*this, [](Object& rod) {
        auto& cone = rod.AddComponent<ConeTwistJoint>();
        cone.anchor = {0, 1, 0};
        cone.axis = {0, -1, 0};
        cone.swingSpan1 = cone.swingSpan2 = 20;
        cone.twistSpan = 0;
    });
    p.body->AddForceAtPosition({20, 0, 20}, {0, 3, 0}, ForceMode::Impulse);
    float widest = 0;
    for (int i = 0; i < 240; ++i) {
        FixedSteps(1);
        const glm::vec3 down = -p.rod->GetTransform().Up();
        // Measures the lean in any direction. The clamp matters because rounding can put the value
        // just past 1, where acos gives NaN.
        widest = std::max(widest, glm::degrees(std::acos(std::clamp(-down.y, -1.0f, 1.0f))));
    }
    EXPECT_GT(widest, 15.0f);
    EXPECT_LT(widest, 24.0f);
}

TEST_F(JointTest, AFixedJointHoldsTwoBodiesTogetherAsTheyFall) {
    Ground(0);
    Object& a = BoxBody("A", {0, 3, 0});
    Object& b = BoxBody("B", {1.2f, 3.5f, 0});
    auto& joint = b.AddComponent<FixedJoint>();
    joint.connectedBody = a.GetComponent<Rigidbody>();
    const glm::vec3 apart = b.GetTransform().Position() - a.GetTransform().Position();
    FixedSteps(240);
    EXPECT_LT(a.GetTransform().Position().y, 1.5f);  // landed
    // Measured in A's own frame, so the pair may tumble as one without failing. A starts unturned,
    // which makes the first offset comparable.
    const glm::vec3 now = glm::inverse(a.GetTransform().Rotation()) * (b.GetTransform().Position() - a.GetTransform().Position());
    EXPECT_LT(glm::length(now - apart), 0.05f);

    // Taken away, the two part.
    engine.DestroyImmediate(a);
    FixedSteps(60);
    EXPECT_LT(b.GetTransform().Position().y, 1.0f);
}

TEST_F(JointTest, AJointWithoutABodyIsAnErrorNamingTheObject) {
    Object& o = engine.CreateObject("Loose");
    o.AddComponent<HingeJoint>();
    FixedSteps(1);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Joint on \"Loose\" is left out of the physics: its object has no rigid body in the world."});
}

}  // namespace
}  // namespace pm::testing
