// Hands on the grips and feet on the pegs: the inverse-kinematics pass of IKHandler and IKControl on
// the rider figure, with grip points on a bike that moves.
#include <array>
#include <string>
#include <type_traits>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/object/Time.h"
#include "engine/platform/Log.h"
#include "game/race/IKControl.h"
#include "game/race/IKHandler.h"
#include "game/scenes/RiderFigure.h"

namespace pm::game {
namespace {

using anim::IKGoal;

const RiderColours kColours{{1, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, {0.3f, 0.3f, 0.3f, 1}};
// Index i stands for the same limb in this list, in the points, in the IKPoints set by SetUp and
// in the joint names of the reach check, so a change of order must be made in all of them.
constexpr IKGoal kGoals[] = {IKGoal::RightHand, IKGoal::LeftHand, IKGoal::RightFoot, IKGoal::LeftFoot};

// The axis may have any length but zero: angleAxis needs a unit vector, so it is normalised here.
glm::quat About(float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

// A bike with grips and pegs where the garage bikes have them, and a rider seated on it.
template <class Pass>
struct RiderIKTest : ::testing::Test {
    // Must stay ahead of the engine, which is built from it and is destroyed first, as members go
    // in reverse order.
    StepClock clock;
    Engine engine{clock};
    LogCapture log;
    Object* bike = nullptr;
    RiderFigure rider;
    Pass* pass = nullptr;
    std::array<Transform*, 4> points{};  // in kGoals' order

    void SetUp() override {
        engine.BuildObjects([&] {
            bike = &engine.CreateObject("Bike");
            const std::array<std::pair<const char*, glm::vec3>, 4> at{{{"GripR", {0.33f, 1.13f, 0.41f}},
                                                                        {"GripL", {-0.33f, 1.13f, 0.41f}},
                                                                        {"PegR", {0.22f, 0.34f, -0.12f}},
                                                                        {"PegL", {-0.22f, 0.34f, -0.12f}}}};
            for (size_t i = 0; i < 4; ++i) {
                points[i] = &engine.CreateObject(at[i].first, &bike->GetTransform()).GetTransform();
                points[i]->SetLocalPosition(at[i].second);
                // Each point gets its own turn, 20, 30, 40 and 50 degrees, so a goal that took
                // another limb's rotation would fail the check.
                points[i]->SetLocalRotation(About(20.0f + 10.0f * static_cast<float>(i), {1, 0.5f, 0}));
            }
            // Seated as a child of the bike, so moving the bike carries the rider and the points
            // together.
            rider = BuildRiderFigure(engine, kColours, &bike->GetTransform());
            rider.root->GetTransform().SetLocalPosition({0, 1.01f, -0.22f});
            pass = &rider.root->template AddComponent<Pass>();
            // IKControl looks up its animator through the player, while IKHandler is handed one.
            // The branch not taken is discarded at compile time, so a pass without a player field
            // still builds.
            if constexpr (std::is_same_v<Pass, IKControl>)
                pass->player = &rider.root->GetTransform();
            else
                pass->animator = rider.animator;
            pass->ikActive = true;
            pass->IKPoints = {points[0], points[1], points[2], points[3]};
        });
    }
    anim::Animator& A() { return *rider.animator; }
    // A negative index would turn into a huge one in the cast, and at() throws on it rather than
    // reading outside the joints.
    Transform& Joint(const char* name) { return *rider.joints.at(static_cast<size_t>(RiderSkeleton().Find(name))); }
    // Every goal's two weights at `w`, and its position at `p`.
    void SetGoals(float w, glm::vec3 p) {
        // Puts known values in the goals so that a later check can tell which ones a pass wrote.
        // The rotation goals themselves are left alone.
        for (IKGoal g : kGoals) {
            A().SetIKPositionWeight(g, w);
            A().SetIKRotationWeight(g, w);
            A().SetIKPosition(g, p);
        }
    }
};

using Passes = ::testing::Types<IKHandler, IKControl>;
// Every TYPED_TEST below runs once for each pass, so both must keep the same rules.
TYPED_TEST_SUITE(RiderIKTest, Passes);

TYPED_TEST(RiderIKTest, PinsHandsToTheGripsAndFeetToThePegsAsTheBikeMoves) {
    // The first round leaves the bike at the origin unturned; the second moves it and turns it by
    // 3 * 10 = 30 degrees about a tilted axis, so goals kept from the first round or taken in
    // local space would miss.
    for (const glm::vec3 move : {glm::vec3(0.0f), glm::vec3(3, 0.5f, -2)}) {
        this->bike->GetTransform().SetPosition(move);
        this->bike->GetTransform().SetRotation(About(move.x * 10, {0.2f, 1, 0.1f}));
        // Steps the animator directly, with no engine frame; the pass runs within this step.
        this->A().Advance(0.02f);
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(this->points[i]->GetObject().Name());
            EXPECT_EQ(this->A().GetIKPositionWeight(kGoals[i]), 1);
            EXPECT_EQ(this->A().GetIKRotationWeight(kGoals[i]), 1);
            EXPECT_LT(glm::length(this->A().GetIKPosition(kGoals[i]) - this->points[i]->Position()), 1e-5f);
            EXPECT_GT(std::abs(glm::dot(this->A().GetIKRotation(kGoals[i]), this->points[i]->Rotation())), 0.99999f);
        }
        // The limbs reach: hands and feet sit on their points.
        const char* ends[] = {"HandR", "HandL", "FootR", "FootL"};
        // Here the solved joints are measured, not the goals, so the tolerance is 2 mm instead of
        // the hundredth of a millimetre allowed to a copied position.
        for (size_t i = 0; i < 4; ++i)
            EXPECT_LT(glm::length(this->Joint(ends[i]).Position() - this->points[i]->Position()), 2e-3f) << ends[i];
    }
    // The message is only built when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(this->log.Errors().empty()) << this->log.Errors().front();
}

TYPED_TEST(RiderIKTest, InactiveLetsGoOfTheRightHandOnlyAndEmptyPointsKeepTheirGoals) {
    const glm::vec3 elsewhere(5, 5, 5);
    this->SetGoals(0.4f, elsewhere);
    this->pass->ikActive = false;
    this->A().Advance(0.02f);
    EXPECT_EQ(this->A().GetIKPositionWeight(IKGoal::RightHand), 0);
    EXPECT_EQ(this->A().GetIKRotationWeight(IKGoal::RightHand), 0);
    // Letting go clears the right hand's weights alone; the other three keep the 0.4 they had, not
    // 0 or 1.
    for (IKGoal g : {IKGoal::LeftHand, IKGoal::RightFoot, IKGoal::LeftFoot}) {
        EXPECT_FLOAT_EQ(this->A().GetIKPositionWeight(g), 0.4f);
        EXPECT_FLOAT_EQ(this->A().GetIKRotationWeight(g), 0.4f);
    }
    for (IKGoal g : kGoals) EXPECT_EQ(this->A().GetIKPosition(g), elsewhere) << "no goal follows its point";

    // Active again with the left peg and the right grip empty: those goals stay put at full weight.
    this->pass->ikActive = true;
    this->pass->IKPoints.leftFoot = nullptr;
    this->pass->IKPoints.rightHand = nullptr;
    this->A().Advance(0.02f);
    // The weight goes to 1 even for a goal whose point is empty; only its position is left as it
    // was.
    for (IKGoal g : kGoals) EXPECT_EQ(this->A().GetIKPositionWeight(g), 1);
    EXPECT_EQ(this->A().GetIKPosition(IKGoal::LeftFoot), elsewhere);
    EXPECT_EQ(this->A().GetIKPosition(IKGoal::RightHand), elsewhere);
    // The goals that still have points are followed as usual, so an empty one does not stop the
    // rest of the pass.
    EXPECT_LT(glm::length(this->A().GetIKPosition(IKGoal::LeftHand) - this->points[1]->Position()), 1e-5f);
    EXPECT_LT(glm::length(this->A().GetIKPosition(IKGoal::RightFoot) - this->points[2]->Position()), 1e-5f);
}

TYPED_TEST(RiderIKTest, DoesNothingWithoutAnEnabledAnimator) {
    const glm::vec3 elsewhere(5, 5, 5);
    // Called by hand: a disabled animator does not step by itself.
    const auto unchanged = [&](const char* why) {
        // Set afresh for each case, so the second does not lean on what the first left behind.
        this->SetGoals(0.4f, elsewhere);
        this->pass->OnAnimatorIK(this->A());
        for (IKGoal g : kGoals) {
            EXPECT_FLOAT_EQ(this->A().GetIKPositionWeight(g), 0.4f) << why;
            EXPECT_EQ(this->A().GetIKPosition(g), elsewhere) << why;
        }
    };
    this->A().SetEnabled(false);
    unchanged("disabled animator");
    // Enabled again so that the missing animator is the only reason left for the pass to do
    // nothing.
    this->A().SetEnabled(true);
    // The call still passes a working animator as its argument; it is the pass's own field that
    // decides.
    this->pass->animator = nullptr;
    unchanged("no animator");
}

TEST(IKControl, FindsTheAnimatorOnThePlayerWhenCreatedAndStartsWithItsSettings) {
    StepClock clock;
    Engine engine{clock};
    IKControl* control = nullptr;
    RiderFigure rider;
    engine.BuildObjects([&] {
        rider = BuildRiderFigure(engine, kColours, nullptr);
        // The component sits on a different object from the figure, so the animator can only be
        // found through the player.
        Object& holder = engine.CreateObject("Controls");
        control = &holder.AddComponent<IKControl>();
        // Set after AddComponent has returned, yet the animator is found without a single frame,
        // so the lookup happens later in the build and the link must be made inside this block.
        control->player = &rider.root->GetTransform();
    });
    EXPECT_EQ(control->animator.Get(), rider.animator);
    EXPECT_EQ(control->RestTime, 5);
    EXPECT_TRUE(control->grounded);

    // The animator on the player is the one tested: disabled there, the pass does nothing.
    rider.animator->SetIKPositionWeight(IKGoal::LeftHand, 0.25f);
    control->ikActive = true;
    rider.animator->SetEnabled(false);
    control->OnAnimatorIK(*rider.animator);
    EXPECT_FLOAT_EQ(rider.animator->GetIKPositionWeight(IKGoal::LeftHand), 0.25f);
    rider.animator->SetEnabled(true);
    // The same call now sets the weight, which shows that the disabled animator was what held it
    // at 0.25. No IKPoints are set here, and the weight does not need them.
    control->OnAnimatorIK(*rider.animator);
    EXPECT_EQ(rider.animator->GetIKPositionWeight(IKGoal::LeftHand), 1);
}

}  // namespace
}  // namespace pm::game
