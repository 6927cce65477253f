// A computer rider's figure on its bike: the lean, crouch and airborne pose follow the bike, the
// handlebar turns with the steering, hands and feet stay on the grips and pegs, and tricks fire on a
// 3 s beat.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/AIBikeAnimation.h"
#include "game/race/AIBikeHandler.h"
#include "game/race/RandomAIAnim.h"
#include "game/scenes/RiderFigure.h"
#include "packages/vehicle/ComputerDriver.h"
#include "packages/vehicle/VehicleController.h"
#include "tests/game/race/PropWorld.h"

namespace pm::game {
namespace {

using anim::IKGoal;

const RiderColours kColours{{1, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, {0.3f, 0.3f, 0.3f, 1}};
// The handlebar tests expect this pose times a turn about Y, so SetUp must give the bar exactly
// this rotation.
const glm::quat kBarsRest = glm::angleAxis(glm::radians(-25.0f), glm::vec3(1, 0, 0));  // raked back

// A bike whose controller and driver the test sets by hand (it has no body: nothing else writes
// them), its handlebar, a grip, and a rider seated on it with its animation.
struct RiderAnimationTest : testing::PropWorld {
    vehicle::VehicleController* bike = nullptr;
    vehicle::ComputerDriver* driver = nullptr;
    Transform* bars = nullptr;
    Transform* grip = nullptr;
    RiderFigure rider;
    AIBikeAnimation* animation = nullptr;

    void SetUp() override {
        // Parts are made and linked inside one Build call, so the animation's start finds the
        // whole bike and figure in place.
        Build([&] {
            Object& root = Make("Bike");
            bike = &root.AddComponent<vehicle::VehicleController>();
            driver = &root.AddComponent<vehicle::ComputerDriver>();
            bars = &Make("Handlebar", &root).GetTransform();
            bars->SetLocalRotation(kBarsRest);
            grip = &Make("GripL", &bars->GetObject()).GetTransform();
            grip->SetLocalPosition({-0.33f, 0.1f, 0});
            // The figure is a child of the bike, so the position set next is its seat in the
            // bike's space.
            rider = BuildRiderFigure(engine, kColours, &root.GetTransform());
            rider.root->GetTransform().SetLocalPosition({0, 1.01f, -0.22f});
            animation = &rider.root->AddComponent<AIBikeAnimation>();
            // Only these links are made by hand. The animator, bikeScript and aiBikeScript are
            // left unset for the component to find through them.
            animation->player = &rider.root->GetTransform();
            animation->myBike = &root.GetTransform();
            animation->bikeSteer = bars;
            // Only the left hand gets a grip; the other goals have no point to follow.
            animation->IKPoints.leftHand = grip;
        });
        Ride(0, 0, true);
        Frames();
    }
    // Sets all four inputs at once. A call that leaves out the brake puts it back to 0, so no
    // brake carries over from an earlier step.
    void Ride(float kmh, float steer, bool onGround, float brake = 0) {
        bike->speed = kmh;
        bike->isGrounded = onGround;
        driver->steerInput = steer;
        driver->brakeInput = brake;
    }
    // Reads what reached the animator, not a field of the animation component.
    float Lean() const { return rider.animator->GetFloat("right"); }
    // Frames until the lean is 0, up to `seconds`; the time it took, or a negative number.
    double TimeToUpright(double seconds) {
        const double from = Now();
        while (Now() - from < seconds + 1e-9) {
            if (Lean() == 0) return Now() - from;
            Frames();
        }
        return -1;
    }
};

TEST_F(RiderAnimationTest, FindsItsPartsWhenTheSceneStarts) {
    EXPECT_EQ(animation->animator.Get(), rider.animator);
    EXPECT_EQ(animation->bikeScript.Get(), bike);
    EXPECT_EQ(animation->aiBikeScript.Get(), driver);
    EXPECT_EQ(animation->myPosition, glm::vec3(0, 1.01f, -0.22f));
    EXPECT_TRUE(animation->grounded);
}

TEST_F(RiderAnimationTest, HandlebarTurnsFullLockOutsideTheDeadZoneAndHoldsAtExactlyPointTwo) {
    struct Case {
        float before;  // the input of the frame before: where the bar was
        float input;
        float degrees;
    };
    // Above 0.2 the bar goes to +15, at -0.2 or below to -15, and in between to 0. Exactly 0.2
    // changes nothing: after 0.5 it stays at 15, after -0.5 at -15, after 0 at 0. The two edges
    // differ on purpose in this table, so -0.2 turns the bar while 0.2 holds it.
    const Case cases[] = {{0, 0.5f, 15},    {0, -0.5f, -15}, {0.5f, 0.1f, 0},   {0.5f, -0.19f, 0},
                          {0, 0.21f, 15},   {0, -0.2f, -15}, {0, -1, -15},      {0, 1, 15},
                          {0.5f, 0.2f, 15}, {-0.5f, 0.2f, -15}, {0, 0.2f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("input " + std::to_string(c.input) + " after " + std::to_string(c.before));
        // All cases share one bar, so each first puts it in a known place; the rows that hold at
        // 0.2 depend on it.
        Ride(80, c.before, true);
        Frames();
        Ride(80, c.input, true);
        Frames();
        // The turn is about the bar's own up axis, after the rake it was built with; +15 swings its
        // forward toward its right.
        const glm::quat expected = kBarsRest * glm::angleAxis(glm::radians(c.degrees), glm::vec3(0, 1, 0));
        // A quaternion and its negative are the same turn, hence the absolute value. The dot
        // product is the cosine of half the angle between them, so 0.99999 lets the bar be off by
        // about half a degree.
        EXPECT_GT(std::abs(glm::dot(bars->LocalRotation(), expected)), 0.99999f)
            << "bar at " << glm::degrees(glm::angle(glm::inverse(kBarsRest) * bars->LocalRotation())) << " degrees";
    }
}

TEST_F(RiderAnimationTest, LeanFollowsTheSteeringOnlyAboveFiftyOnTheGroundAndSettlesWithinATenthOfASecond) {
    struct Case {
        const char* what;
        float kmh;
        bool onGround;
    };
    // The first case sits on the threshold itself: 50 km/h already counts as too slow to lean.
    for (const Case& c : {Case{"at 50 km/h", 50, true}, Case{"at 20 km/h", 20, true}, Case{"in the air", 80, false}}) {
        SCOPED_TRACE(c.what);
        Ride(80, 0.8f, true);
        Frames(2);
        // Stops the test here if there is no lean, since the settling time measured below would
        // mean nothing.
        ASSERT_FLOAT_EQ(Lean(), 0.8f) << "at 80 km/h on the ground the lean is the steering";
        // The steering stays at 0.8, so only the speed or the loss of ground can bring the lean
        // back to 0.
        Ride(c.kmh, 0.8f, c.onGround);
        // In the air the lean holds until the figure counts as airborne; from then on, or from the
        // slow-down on the ground, it comes upright.
        double from = Now();
        while (!c.onGround && animation->grounded) Frames();
        // Restarts the measurement once the figure counts as airborne, so the wait before that is
        // not taken for settling time.
        if (!c.onGround) from = Now();
        while (Lean() != 0 && Now() - from < 1) Frames();
        // Going from 0.8 to 0 in 0.05 to 0.1 s means an average rate of 8 to 16 a second. The loop
        // above gives up after 1 s, so a lean that never settles fails here instead of hanging.
        EXPECT_LE(Now() - from, 0.1 + 1e-6) << "not upright in time";
        EXPECT_GE(Now() - from, 0.05) << "it settles, it does not snap";
    }
}

TEST_F(RiderAnimationTest, AirbornePoseWaitsTwoTenthsOfASecondOffTheGroundAndEndsOnLanding) {
    Ride(80, 0, false);
    const double left = Now();
    // Polls the animator's own parameter frame by frame; the assertion ends the loop if the pose
    // never changes.
    while (rider.animator->GetBool("grounded")) {
        ASSERT_LT(Now() - left, 1.0);
        Frames();
    }
    // The change can only be seen at the end of a frame, so the time may miss 0.2 s by one frame
    // of a sixtieth of a second.
    EXPECT_NEAR(Now() - left, 0.2, 1.0 / 60 + 1e-6);
    EXPECT_FALSE(animation->grounded);
    // The parameter has changed, but the animator gets a few more frames to move into the airborne
    // state.
    Frames(3);
    EXPECT_TRUE(rider.animator->IsInState(kAirborneState));
    // Landing has no wait: a single frame on the ground must be enough.
    Ride(80, 0, true);
    Frames();
    EXPECT_TRUE(rider.animator->GetBool("grounded"));
    EXPECT_EQ(animation->groundedTime, 2);
}

TEST_F(RiderAnimationTest, CrouchFollowsTheSpeedByTheSignOfTheBrake) {
    struct Step {
        float kmh;
        float brake;
        float sent;
    };
    // The steps run in order on one bike, since a brake of 0 sends nothing and the last value
    // stays: 60 km/h after 90 still reads 90, and 40 after -70 still reads -70. Only the brake's
    // sign counts, so 0.5 sends the full 90, not 45.
    for (const Step& s : {Step{90, 0.5f, 90}, Step{60, 0, 90}, Step{70, -1, -70}, Step{40, 0, -70}, Step{30, 1, 30}}) {
        Ride(s.kmh, 0, true, s.brake);
        Frames();
        EXPECT_EQ(rider.animator->GetFloat("speed"), s.sent) << s.kmh << " km/h, brake " << s.brake;
    }
}

TEST_F(RiderAnimationTest, HoldsStillWhileItsAnimatorIsDisabled) {
    Ride(80, 0.6f, true);
    Frames();
    rider.animator->SetEnabled(false);
    // Every input differs from the ride before, so any update that still ran would show in the
    // checks below.
    Ride(20, -0.6f, false, 1);
    Frames(30);
    EXPECT_FLOAT_EQ(animation->steer, 0.6f);
    EXPECT_EQ(animation->groundedTime, 2);
    EXPECT_GT(std::abs(glm::dot(bars->LocalRotation(), kBarsRest * glm::angleAxis(glm::radians(15.0f), glm::vec3(0, 1, 0)))),
              0.99999f);
}

TEST_F(RiderAnimationTest, PinsTheGripsOnlyOnceReleased) {
    // An odd weight that neither state writes, so an untouched goal can be told from one set to 0
    // or 1.
    rider.animator->SetIKPositionWeight(IKGoal::LeftHand, 0.3f);
    Frames();
    EXPECT_EQ(rider.animator->GetIKPositionWeight(IKGoal::RightHand), 0) << "held: the right hand is let go";
    EXPECT_FLOAT_EQ(rider.animator->GetIKPositionWeight(IKGoal::LeftHand), 0.3f);
    animation->ikActive = true;
    // Full steering swings the grip about 9 cm from its rest place. The goal matches it only if
    // the bar turns before the grip is read in the same frame.
    Ride(80, 1, true);
    Frames();
    EXPECT_EQ(rider.animator->GetIKPositionWeight(IKGoal::LeftHand), 1);
    EXPECT_LT(glm::length(rider.animator->GetIKPosition(IKGoal::LeftHand) - grip->Position()), 1e-5f)
        << "the hand goes where the turned bar put the grip";
}

TEST_F(RiderAnimationTest, TheRidersReleaseAndHoldSwitchTheFiguresGripsToo) {
    AIBikeHandler* handler = nullptr;
    Build([&] { handler = &Make("AIBikes").AddComponent<AIBikeHandler>(); });
    handler->AIBikes.emplace_back(&bike->GetObject());
    // The handler is given only the bike's object, yet the call must also reach the animation on
    // the rider below it.
    handler->StartAI();
    EXPECT_TRUE(bike->canControl);
    EXPECT_TRUE(animation->ikActive);
    handler->StopAI();
    EXPECT_FALSE(bike->canControl);
    EXPECT_FALSE(animation->ikActive);
}

TEST_F(RiderAnimationTest, SceneStartSwitchesTheFiguresRagdollOn) {
    Rigidbody* body = nullptr;
    Collider* shape = nullptr;
    Build([&] {
        Object& other = Make("OtherRider");
        Object& hips = Make("Hips", &other);
        body = &hips.AddComponent<Rigidbody>();
        // The body and collider start in the opposite state to the one expected, so the checks can
        // only pass if the scene's start switched them.
        body->SetKinematic(true);
        shape = &hips.AddComponent<CapsuleCollider>();
        shape->SetEnabled(false);
        auto& a = other.AddComponent<AIBikeAnimation>();
        a.player = &other.GetTransform();
    });
    Frames();
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(shape->Enabled());
}

TEST(RandomAIAnim, FiresARandomTrickEveryThreeSecondsOfGameTimeRepeatablyFromASeed) {
    // The state each pick plays: "Right", "Jump", "Left".
    const char* const tricks[] = {"TrickRight", "TrickJump", "TrickLeft"};
    const auto run = [&](std::uint32_t seed) {
        StepClock clock;
        Engine engine{clock};
        // The seed belongs to the class, not to one component, so it is set again for each run;
        // otherwise a second run would carry on the first one's sequence.
        RandomAIAnim::SeedTricks(seed);
        RiderFigure rider;
        RandomAIAnim* tricker = nullptr;
        engine.BuildObjects([&] {
            rider = BuildRiderFigure(engine, kColours, nullptr);
            tricker = &rider.root->AddComponent<RandomAIAnim>();
        });
        std::vector<int> picks;
        std::vector<int64_t> at;  // µs of game time at which each trick began
        std::string was = rider.animator->CurrentState();
        // Leaves room for ten beats: the tenth comes at 30 s plus at most a thirtieth of a second,
        // and the eleventh not before 33 s.
        while (engine.GetTime().GameMicros() < 30'100'000) {
            clock.Step();
            engine.Frame();
            const std::string& state = rider.animator->CurrentState();
            // Only entering a trick counts, not the return to riding. The same trick picked twice
            // running is counted twice because the figure rides in between.
            if (state != was && state != kRidingState) {
                picks.push_back(tricker->i);
                at.push_back(engine.GetTime().GameMicros());
                EXPECT_EQ(state, tricks[tricker->i]) << "pick " << tricker->i << " at " << at.back() << " µs";
            }
            was = state;
        }
        // On the beat from the scene's start (in the first or second frame), each trick over before the next.
        EXPECT_LE(at.front() - 3'000'000, 1'000'000 / 30);
        // Game time is in whole microseconds, so the beat can be compared exactly; a missed one
        // would show as a gap of 6,000,000.
        for (size_t k = 1; k < at.size(); ++k) EXPECT_EQ(at[k] - at[k - 1], 3'000'000) << "trick " << k;
        engine.Shutdown();
        return picks;
    };
    const std::vector<int> first = run(7);
    ASSERT_EQ(first.size(), 10u);
    // True of this seed's ten picks; another seed may leave one trick out.
    for (int pick = 0; pick < 3; ++pick) EXPECT_NE(std::count(first.begin(), first.end(), pick), 0) << "never picked " << pick;
    EXPECT_EQ(run(7), first);
}

}  // namespace
}  // namespace pm::game
