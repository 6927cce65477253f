// The race's small props: wheels that spin, ragdoll switches, a one-off shove, a position reset, a
// camera circling its target and an object that looks toward the pointer.
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/race/AddingForce.h"
#include "game/race/DisableRagdoll.h"
#include "game/race/EnableRagdoll.h"
#include "game/race/MouseLookAt.h"
#include "game/race/ResetPosition.h"
#include "game/race/RotateAroundTarget.h"
#include "game/race/TyreRotater.h"
#include "tests/game/race/PropWorld.h"

namespace pm::game {
namespace {

using testing::PropWorld;

// Degrees between two turns, whichever way they are written.
float DegreesBetween(glm::quat a, glm::quat b) {
    // The dot product of two unit quaternions is the cosine of half the angle between them: for
    // turns 90 degrees apart it is 0.707, acos gives 45 and doubling gives 90. The absolute value
    // is there because q and -q are the same turn, and the cap at 1 because rounding can push the
    // product just above it, where acos returns NaN.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

using TyreRotaterTest = PropWorld;

TEST_F(TyreRotaterTest, AFreeWheelSpinsAboutItsAxisAllTheTime) {
    const std::pair<TyreRotater::Axis, glm::vec3> axes[] = {
        {TyreRotater::Axis::X, {1, 0, 0}}, {TyreRotater::Axis::Y, {0, 1, 0}}, {TyreRotater::Axis::Z, {0, 0, 1}}};
    // The tilt is about a slanted axis, so each of the wheel's own axes points away from its
    // parent's. Without it, a spin applied in the parent's frame would give the same result and go
    // unnoticed.
    const glm::quat tilt = glm::angleAxis(glm::radians(30.0f), glm::normalize(glm::vec3(1, 1, 0)));
    for (const auto& [axis, about] : axes) {
        Transform* wheel = nullptr;
        Build([&] {
            wheel = &Make("Wheel").GetTransform();
            wheel->SetLocalRotation(tilt);
            auto& spin = wheel->GetObject().AddComponent<TyreRotater>();
            spin.RotateAxis = axis;
        });
        // Sixty frames of 1/60 s count, one second in all, so the default speed turns the wheel by
        // 40 degrees.
        Frames(61);  // the first frame after the build starts the clock again
        // 40 degrees a second, about the wheel's own axis: after its tilt.
        const glm::quat expected = tilt * Transform::QuatFromEuler(about * 40.0f);
        // The tolerance is a little more than one frame's turn, 40 / 60 = 0.67 degrees. A spin the
        // wrong way would be 80 degrees off.
        EXPECT_LT(DegreesBetween(wheel->LocalRotation(), expected), 0.8f) << "axis " << static_cast<int>(axis);
        EXPECT_GT(DegreesBetween(wheel->LocalRotation(), tilt), 39.0f);
    }
}

TEST_F(TyreRotaterTest, AWheelUnderABikeSpinsOnlyWhileTheBikeMoves) {
    Rigidbody* body = nullptr;
    Transform* wheel = nullptr;
    Build([&] {
        Object& bike = Make("Bike");
        bike.AddComponent<BoxCollider>(glm::vec3(0.5f, 1, 2));
        body = &bike.AddComponent<Rigidbody>();
        // Without gravity the bike keeps the speed each case gives it. Falling for the half second
        // of a case would add about 4.9 m/s, and a wheel meant to stand still might turn.
        body->SetUseGravity(false);
        body->SetAngularDrag(0);
        Object& frame = Make("Frame", &bike);  // the wheel is a grandchild: its body is found up the tree
        wheel = &Make("FrontWheel", &frame).GetTransform();
        wheel->GetObject().AddComponent<TyreRotater>().speed = 90;
    });
    struct Case {
        float metresPerSecond;
        bool spins;
    };
    // The slow case after the fast one shows that a wheel already spinning stops again. The cases
    // put the limit somewhere between 0.9 and 5 m/s.
    for (const Case& c : {Case{0, false}, Case{0.9f, false}, Case{5, true}, Case{0.5f, false}}) {
        body->SetVelocity({0, 0, c.metresPerSecond});
        const glm::quat before = wheel->LocalRotation();
        // Thirty frames are half a second: 45 degrees at the wheel's 90 degrees a second.
        Frames(30);
        EXPECT_NEAR(DegreesBetween(wheel->LocalRotation(), before), c.spins ? 45.0f : 0.0f, 0.5f)
            << c.metresPerSecond << " m/s";
    }
}

TEST_F(PropWorld, EnableRagdollSwitchesTheFigureLooseAndDropsItOffItsParentWhileItFalls) {
    Rigidbody* body = nullptr;
    Collider* shape = nullptr;
    EnableRagdoll* ragdoll = nullptr;
    Transform* figure = nullptr;
    Build([&] {
        Object& seat = Make("Seat");
        seat.GetTransform().SetPosition({0, 1, 0});
        figure = &Make("Rider", &seat).GetTransform();
        figure->SetLocalPosition({0, 0.5f, 0});
        Object& chest = Make("Chest", &figure->GetObject());
        chest.SetActive(false);  // a part not on show is switched too
        body = &chest.AddComponent<Rigidbody>();
        // The body starts kinematic and its collider disabled, the opposite of what is expected,
        // so both checks can pass only if the component has switched them.
        body->SetKinematic(true);
        shape = &chest.AddComponent<SphereCollider>(0.2f);
        shape->SetEnabled(false);
        ragdoll = &figure->GetObject().AddComponent<EnableRagdoll>();
    });
    Frames();
    // The test never sets `player`; the component falls back to the transform of its own object.
    EXPECT_EQ(ragdoll->player.Get(), figure);
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(shape->Enabled());
    ASSERT_NE(figure->Parent(), nullptr) << "only a fall lets go of the seat";

    // Made kinematic again, so that finding it loose below proves a further switch and not just
    // the one from the first frame.
    body->SetKinematic(true);
    ragdoll->bndaDown = true;
    Frames();
    EXPECT_EQ(figure->Parent(), nullptr);
    // Letting go of the parent keeps the world position: 1 m of seat plus 0.5 m of local offset.
    // Had the local position been kept instead, the rider would have jumped down to 0.5.
    EXPECT_EQ(figure->Position(), glm::vec3(0, 1.5f, 0)) << "it falls from where it was";
    EXPECT_FALSE(body->IsKinematic()) << "while it falls, the ragdoll is switched on every frame";
}

TEST_F(PropWorld, DisableRagdollLeavesTheFigureToItsAnimation) {
    Rigidbody* body = nullptr;
    Collider* shape = nullptr;
    DisableRagdoll* ragdoll = nullptr;
    Build([&] {
        Object& figure = Make("Rider");
        // The body and collider sit two levels below the figure, so the switch has to reach the
        // whole tree and not only direct children.
        Object& leg = Make("Shin", &Make("Thigh", &figure));
        body = &leg.AddComponent<Rigidbody>();
        shape = &leg.AddComponent<CapsuleCollider>(0.06f, 0.4f);
        ragdoll = &figure.AddComponent<DisableRagdoll>();
    });
    Frames();
    EXPECT_EQ(ragdoll->player.Get(), &ragdoll->GetTransform());
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(shape->Enabled());
}

TEST_F(PropWorld, AddingForceShovesAlongTheWorldsForwardHarderInALongerFrame) {
    Frames();  // the clock runs: the next frame's time is what the test gives it
    constexpr float kMass = 1000;
    // Builds a barrel, runs one frame of the given length and returns the velocities that frame
    // left it with. The x position keeps the second barrel 10 m from the first, so that they
    // cannot touch.
    const auto shove = [&](int64_t frameMicros, float x) {
        Rigidbody* body = nullptr;
        Build([&] {
            Object& barrel = Make("Barrel");
            barrel.GetTransform().SetPosition({x, 50, 0});
            barrel.GetTransform().SetEulerAngles({0, 90, 0});  // it faces +X: the shove is still along +Z
            barrel.AddComponent<CapsuleCollider>(0.3f, 0.9f);
            body = &barrel.AddComponent<Rigidbody>();
            body->SetMass(kMass);
            // With no gravity, the shove is all that can set the barrel moving.
            body->SetUseGravity(false);
            barrel.AddComponent<AddingForce>();
        });
        // Frames adds 1/60 s of its own, so only the remainder is advanced here: nothing for the
        // quick frame, and 50000 - 16666 = 33334 microseconds for the slow one.
        clock.Advance(frameMicros - 1'000'000 / 60);
        Frames();
        return std::pair{body->Velocity(), body->AngularVelocity()};
    };
    // The force is 5,000,000 times the frame's time. At 1/60 s that is about 83,333 N, which over
    // 1/120 s gives 1000 kg a speed of 0.69 m/s; at 1/20 s it is three times as much, about 2.08
    // m/s.
    const auto [quick, quickTurn] = shove(1'000'000 / 60, 0);
    const auto [slow, slowTurn] = shove(1'000'000 / 20, 10);
    // The force acts through one physics step of 1/120 s.
    EXPECT_NEAR(quick.z, 5'000'000.0f / 60 / 120 / kMass, 0.01f);
    // The barrel faces +X, so a shove along its own forward would show up here.
    EXPECT_NEAR(quick.x, 0, 1e-4f);
    EXPECT_NEAR(slow.z / quick.z, 3.0f, 0.02f);
    EXPECT_GT(quickTurn.z, 0);
    EXPECT_NEAR(quickTurn.x, 0, 1e-3f);
    // The spin grows with the frame's time just as the speed does.
    EXPECT_NEAR(slowTurn.z / quickTurn.z, 3.0f, 0.02f);
}

// A missing body is reported by a single logged error that names the object, and the frame still
// runs to its end.
TEST_F(PropWorld, AddingForceWithoutABodySaysSo) {
    Build([&] { Make("Barrel").AddComponent<AddingForce>(); });
    Frames();
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors().front(), "AddingForce on \"Barrel\" has no rigid body to push");
}

TEST_F(PropWorld, ResetPositionPutsTheObjectBackOnEnableOrDisableAsAsked) {
    const glm::vec3 home(1, 2, 3), away(9, 9, 9);
    struct Case {
        bool onEnable, onDisable;
        glm::vec3 afterDisable, afterEnable;
    };
    for (const Case& c : {Case{true, false, away, home}, Case{false, true, home, away}, Case{false, false, away, away}}) {
        SCOPED_TRACE(std::to_string(c.onEnable) + std::to_string(c.onDisable));
        ResetPosition* reset = nullptr;
        Build([&] {
            Object& parent = Make("Stand");
            // The stand is off the origin to tell local from world coordinates: a reset that wrote
            // the world position would leave a local x of 1 - 100 = -99.
            parent.GetTransform().SetPosition({100, 0, 0});
            reset = &Make("Camera", &parent).AddComponent<ResetPosition>();
            reset->xValue = home.x;
            reset->yValue = home.y;
            reset->zValue = home.z;
            reset->resetOnEnable = c.onEnable;
            reset->resetOnDisable = c.onDisable;
        });
        Transform& t = reset->GetTransform();
        // Moved away only after the build, so that any reset made while the object was first being
        // enabled cannot affect the result.
        t.SetLocalPosition(away);
        reset->GetObject().SetActive(false);
        // No frame runs in between: the reset has to happen within SetActive itself.
        EXPECT_EQ(t.LocalPosition(), c.afterDisable);
        // Moved away again so that enabling is judged by itself. In the second case disabling has
        // just brought the object home; without this line it would still be there after enabling,
        // where `away` is expected.
        t.SetLocalPosition(away);
        reset->GetObject().SetActive(true);
        EXPECT_EQ(t.LocalPosition(), c.afterEnable);
    }
}

TEST_F(PropWorld, RotateAroundTargetCirclesToItsLeftFacingTheTarget) {
    Transform* camera = nullptr;
    Transform* target = nullptr;
    RotateAroundTarget* circling = nullptr;
    Build([&] {
        target = &Make("Winner").GetTransform();
        target->SetPosition({5, 0, 5});
        camera = &Make("Camera").GetTransform();
        camera->SetPosition({5, 2, -5});
        circling = &camera->GetObject().AddComponent<RotateAroundTarget>();
    });
    EXPECT_EQ(circling->speed, 3);
    // This frame runs before there is a target, which must neither move the camera nor log an
    // error; the log is checked at the end.
    Frames();
    circling->target = target;
    const float radius = glm::distance(camera->Position(), target->Position());
    // Two seconds at the default speed of 3 m/s make the 6 m of path, enough to take x from 5 to a
    // little below 0.
    Frames(120);
    // 6 m along a circle of 10 m: about a third of a radian round, to the left (-x seen from -z).
    EXPECT_LT(camera->Position().x, 0.0f);
    // The camera starts about 10.2 m from the target, counting its 2 m of height, and may drift by
    // 2 percent, some 0.2 m.
    EXPECT_NEAR(glm::distance(camera->Position(), target->Position()), radius, 0.02f * radius);
    // The camera may point at most about a quarter of a degree away from the target.
    EXPECT_GT(glm::dot(camera->Forward(), glm::normalize(target->Position() - camera->Position())), 0.99999f);

    circling->target = nullptr;
    const glm::vec3 at = camera->Position();
    Frames(10);
    EXPECT_EQ(camera->Position(), at) << "without a target it stays";
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PropWorld, MouseLookAtFacesThePointerHalfwayOutToItsOwnDistance) {
    Camera* camera = nullptr;
    Transform* looker = nullptr;
    Build([&] {
        Object& eye = Make("MainCamera");
        eye.SetTag("MainCamera");
        camera = &eye.AddComponent<Camera>();
        looker = &Make("Turret").GetTransform();
        looker->SetPosition({0, 0, 20});
        looker->GetObject().AddComponent<MouseLookAt>();
    });
    // Several frames pass without pointer input, and the rotation has to remain exactly the
    // identity: a made-up pointer position, such as a screen corner, would have turned the object.
    Frames(3);
    EXPECT_EQ(looker->Rotation(), glm::quat(1, 0, 0, 0)) << "no pointer seen yet";

    const glm::vec2 pointer(1100, 600);
    ui.Injected().PointerMove(pointer);
    Frames();
    // The camera does not move in this test, so the ray taken after the frame is the one the
    // object turned by, and it also serves the second aim below.
    const ScreenRay ray = camera->ScreenPointToRay(pointer);
    // Half of the object's 20 m from the camera, along the ray: not where the ray passes it.
    const glm::vec3 aim = ray.origin + ray.direction * 10.0f;
    EXPECT_GT(glm::dot(looker->Forward(), glm::normalize(aim - looker->Position())), 0.99999f);

    // The pointer rests where it was; the object, moved, aims there again.
    looker->SetPosition({0, 0, 40});
    // No new pointer event is sent, so the object has to aim from the last known position every
    // frame. At 40 m from the camera its aim moves out to 20 m along the same ray.
    Frames();
    const glm::vec3 further = ray.origin + ray.direction * 20.0f;
    EXPECT_GT(glm::dot(looker->Forward(), glm::normalize(further - looker->Position())), 0.99999f);
}

}  // namespace
}  // namespace pm::game
