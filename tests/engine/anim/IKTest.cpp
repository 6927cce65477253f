// Two-bone inverse kinematics: the solver over a table of limbs and targets, and the animator's goals,
// weights and receivers on a leg.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/TwoBoneIK.h"
#include "engine/object/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/anim/Figure.h"

namespace pm::anim {
namespace {

using testing::AboutX;
using testing::AboutY;
using testing::DegreesBetween;
using testing::Leg;

// Positions are in metres, so this is the tolerance for a foot or hand on its goal; bone lengths
// are held to the much tighter 1e-5.
constexpr float kMillimetre = 1e-3f;

// The part of `v` across the line along `axis`.
glm::vec3 Across(glm::vec3 v, glm::vec3 axis) {
    // Normalizing first makes the projection right for an axis of any length but zero. A zero axis
    // would give NaN, so callers whose line may vanish test its length first. For example, (0.3,
    // -0.3, 0.1) across (0, 0, 1) is (0.3, -0.3, 0).
    axis = glm::normalize(axis);
    return v - axis * glm::dot(v, axis);
}

// Each row is solved from scratch and checked two ways: the returned turns are applied to the
// input joints and must land on the returned positions, then those positions are compared with
// what the row expects.
TEST(TwoBoneIK, ReachesWhatItCanClampsWhatItCannotAndBendsTowardThePole) {
    // Reach: the end joint lands on the target. Stretch: the target is farther than the bones
    // extend. Fold: it is nearer than they can close.
    enum class Expect { Reach, Stretch, Fold };
    struct Case {
        const char* name;
        glm::vec3 a, b, c;  // upper, middle and end joints as animated
        glm::vec3 target, pole;
        Expect expect;
        glm::vec3 side;  // where the middle joint must end up across the line to the target; 0: any side
    };
    // A straight leg has no bend of its own, so the pole alone has to choose the side the knee
    // goes to.
    const glm::vec3 hip(0, 1, 0), knee(0, 0.5f, 0), ankle(0, 0, 0);         // a straight leg, 0.5 + 0.5
    // The bones measure about 0.436 and 0.409, so the wrist can come no nearer to the shoulder
    // than about 0.027. The Fold row for the arm puts its target 0.014 away, inside that limit.
    const glm::vec3 shoulder(0, 1.4f, 0), elbow(0.3f, 1.1f, 0.1f), wrist(0.45f, 1.25f, 0.45f);  // a bent arm of unequal bones
    const Case cases[] = {
        {"straight leg, target below and ahead", hip, knee, ankle, {0, 0.3f, 0.3f}, {0, 0, 1}, Expect::Reach, {0, 0, 1}},
        {"straight leg, target off to the side", hip, knee, ankle, {0.4f, 0.4f, 0.1f}, {0, 0, 1}, Expect::Reach, {0, 0, 1}},
        {"straight leg, pole behind", hip, knee, ankle, {0, 0.2f, 0}, {0, 0, -1}, Expect::Reach, {0, 0, -1}},
        {"straight leg, target out of reach", hip, knee, ankle, {0, -2, 1}, {0, 0, 1}, Expect::Stretch, {0, 0, 1}},
        {"straight leg, target on the hip", hip, knee, ankle, hip, {0, 0, 1}, Expect::Fold, {0, 0, 1}},
        {"straight leg, pole along the target line", hip, knee, ankle, {0, 0.4f, 0}, {0, -1, 0}, Expect::Reach, {0, 0, 0}},
        {"bent arm, target ahead", shoulder, elbow, wrist, {0.2f, 1.0f, 0.5f}, {1, 0, -0.3f}, Expect::Reach, {1, 0, -0.3f}},
        {"bent arm, pole along the line keeps its bend", shoulder, elbow, wrist, {0, 1.4f, 0.5f}, {0, 0, 1}, Expect::Reach,
         Across(elbow - shoulder, {0, 0, 1})},
        {"bent arm, bend flipped to the pole", shoulder, elbow, wrist, {0.5f, 1.4f, 0.2f}, {-1, 0, 0}, Expect::Reach, {-1, 0, 0}},
        {"bent arm, target out of reach", shoulder, elbow, wrist, {3, 3, 3}, {1, 0, 0}, Expect::Stretch, {1, 0, 0}},
        {"bent arm, target nearer than the bones allow", shoulder, elbow, wrist, shoulder + glm::vec3(0.01f, 0, 0.01f), {0, 0, 1},
         Expect::Fold, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float l1 = glm::length(c.b - c.a), l2 = glm::length(c.c - c.b);
        const TwoBoneSolution s = SolveTwoBoneIK(c.a, c.b, c.c, c.target, c.pole);
        // The turns carry the joints to where the solution says, and bones keep their length.
        const glm::vec3 middle = c.a + s.upperTurn * (c.b - c.a);
        // Both turns are in world space and add to the animated pose. The lower bone is first
        // carried by the upper turn and then turned by its own; leaving out the first factor would
        // put the end joint in the wrong place.
        const glm::vec3 end = middle + s.middleTurn * (s.upperTurn * (c.c - c.b));
        EXPECT_LT(glm::length(middle - s.middle), 1e-4f);
        EXPECT_LT(glm::length(end - s.end), 1e-4f);
        EXPECT_NEAR(glm::length(s.middle - c.a), l1, 1e-5f);
        EXPECT_NEAR(glm::length(s.end - s.middle), l2, 1e-5f);
        // This is zero in the row whose target is the hip itself, which is why its length is
        // tested before it serves as an axis below.
        const glm::vec3 line = c.target - c.a;
        switch (c.expect) {
            case Expect::Reach: EXPECT_LT(glm::length(s.end - c.target), kMillimetre); break;
            case Expect::Stretch:
                // The limb stops short of its full length by the margin, which leaves a slight
                // bend whose direction the pole can still decide.
                EXPECT_NEAR(glm::length(s.end - c.a), (l1 + l2) * (1 - kReachMargin), 1e-5f);
                EXPECT_GT(glm::dot(glm::normalize(s.end - c.a), glm::normalize(line)), 0.99999f) << "stretched toward the target";
                break;
            // With equal bones the difference of lengths is 0, so the margin becomes the floor and
            // keeps the end joint off the root. With unequal bones the larger of the two limits
            // applies.
            case Expect::Fold:
                // As near as the bones allow: the lower bone folds back along the upper.
                EXPECT_NEAR(glm::length(s.end - c.a), std::max(std::abs(l1 - l2), (l1 + l2) * kReachMargin), 1e-4f);
                break;
        }
        // With no line to measure across, the whole offset of the middle joint counts as its bend.
        const glm::vec3 bend = glm::length(line) > 1e-6f ? Across(s.middle - c.a, line) : s.middle - c.a;
        if (c.side != glm::vec3(0.0f)) {
            // The wanted side is projected like the bend, as a pole is seldom square to the line.
            // For the first row the line is (0, -0.7, 0.3), and (0, 0, 1) becomes about (0, 0.36,
            // 0.84) before it is normalized: forward and a little up.
            const glm::vec3 side = glm::length(line) > 1e-6f ? glm::normalize(Across(c.side, line)) : glm::normalize(c.side);
            // A cosine of 0.99 lets the bend stray about 8 degrees from the wanted side.
            EXPECT_GT(glm::dot(bend, side), 0.99f * glm::length(bend)) << "the middle joint bends toward the pole";
            EXPECT_GT(glm::length(bend), 0) << "never locked straight";
        }
    }
}

// Members are built in the order declared and destroyed in reverse, and that order matters: the
// engine takes the clock, the leg is built in the engine, and the animator reference is read from
// the finished leg.
struct IKTest : ::testing::Test {
    StepClock clock;
    Engine engine{clock};
    LogCapture log;
    Leg leg{engine};
    Animator& animator = *leg.animator;

    // Runs whole engine frames, with receivers and culling taking part. Tests that need just the
    // animator call Advance on it directly instead.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Step();
            engine.Frame();
        }
    }
    // Goals hold their values between steps, so one call is enough for many frames.
    void Aim(glm::vec3 at, float weight) {
        animator.SetIKPosition(IKGoal::LeftFoot, at);
        animator.SetIKPositionWeight(IKGoal::LeftFoot, weight);
    }
    // The thigh and shin are measured between world positions, so a solver that moved joints
    // instead of turning them would show up as a changed length.
    float Thigh() const { return glm::length(leg.knee->Position() - leg.hip->Position()); }
    float Shin() const { return glm::length(leg.ankle->Position() - leg.knee->Position()); }
};

// The same animator runs through the weights in turn, so each case starts with the joints where
// the previous solve left them. The last one, -1 after a full weight, must still give the animated
// pose.
TEST_F(IKTest, TheFootGoesToItsGoalByThePositionWeightWithTheKneeForward) {
    leg.figure->GetTransform().SetPosition({5, 0, -3});
    leg.figure->GetTransform().SetRotation(AboutY(90));  // the figure faces +X: its knees point there
    const glm::vec3 animated = leg.ankle->Position();
    // The quarter turn takes local +Z to world +X, so the peg lies at (5.35, 0.4, -3.1). The
    // animated ankle is at (5, 0, -3), and weight 0.5 should put the foot at (5.175, 0.2, -3.05).
    const glm::vec3 peg = leg.figure->GetTransform().TransformPoint({0.1f, 0.4f, 0.35f});
    struct Case {
        float weight;
        glm::vec3 expected;
    };
    // Weights outside 0 to 1 are accepted and clamped: 2 acts as 1 and -1 as 0.
    for (const Case& c : {Case{0, animated}, {0.5f, (animated + peg) * 0.5f}, {1, peg}, {2, peg}, {-1, animated}}) {
        Aim(peg, c.weight);
        EXPECT_EQ(animator.GetIKPositionWeight(IKGoal::LeftFoot), std::clamp(c.weight, 0.0f, 1.0f));
        animator.Advance(1.0f / 60);
        EXPECT_LT(glm::length(leg.ankle->Position() - c.expected), kMillimetre) << "weight " << c.weight;
        EXPECT_NEAR(Thigh(), 0.5f, 1e-5f);
        EXPECT_NEAR(Shin(), 0.5f, 1e-5f);
        // At weight 0 the leg is straight, and there is no bend to measure.
        if (c.weight > 0) {
            // The limb's pole is (0, 0, 1), yet the knee is expected toward world +X: the pole is
            // given in the figure's space and turns with it.
            EXPECT_GT(glm::dot(Across(leg.knee->Position() - leg.hip->Position(), c.expected - leg.hip->Position()), glm::vec3(1, 0, 0)), 0.05f)
                << "the knee bends forward, the way the figure faces";
        }
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(IKTest, AGoalOutOfReachStretchesTheLegTowardIt) {
    const glm::vec3 hip = leg.hip->Position();
    // From the hip this is (2, -2, 1), a distance of 3, for a leg of length 1.
    const glm::vec3 far(2, -1, 1);
    Aim(far, 1);
    animator.Advance(1.0f / 60);
    EXPECT_NEAR(glm::length(leg.ankle->Position() - hip), 1 - kReachMargin, 1e-5f);
    EXPECT_GT(glm::dot(glm::normalize(leg.ankle->Position() - hip), glm::normalize(far - hip)), 0.99999f);
    // The bones are equal, so a locked knee would sit exactly midway between hip and ankle. Being
    // ahead of that midpoint in Z shows the bend toward the pole.
    EXPECT_GT(leg.knee->Position().z - (hip.z + leg.ankle->Position().z) * 0.5f, 0) << "bent by a hair toward the pole, not locked";
}

// The position weight stays at 1 while the rotation weight varies, so the rotation is blended on
// top of a leg that is already bent.
TEST_F(IKTest, TheRotationWeightTurnsTheFootToTheGoalsRotation) {
    const glm::quat grip = AboutX(-70) * AboutY(20);
    Aim({0, 0.3f, 0.3f}, 1);
    animator.SetIKRotation(IKGoal::LeftFoot, grip);
    for (float weight : {0.0f, 0.5f, 1.0f}) {
        animator.SetIKRotationWeight(IKGoal::LeftFoot, weight);
        animator.Advance(1.0f / 60);
        // Read after the step, because the solve turns the knee. With an identity local rotation
        // the ankle would simply share the knee's rotation, so this is the starting point of the
        // blend.
        const glm::quat carried = leg.knee->Rotation();  // the ankle's own local rotation is the identity
        EXPECT_LT(DegreesBetween(leg.ankle->Rotation(), Interpolate(carried, grip, weight)), 0.05f) << "weight " << weight;
    }
}

// If a step began from the last solved pose, each would cover half of the remaining way: the foot
// would be at (0, 0.2, 0.2) after one frame, (0, 0.3, 0.3) after two, and would end on the peg.
TEST_F(IKTest, EachFrameStartsFromTheAnimatedPoseSoAHalfWeightDoesNotCreep) {
    const glm::vec3 animated = leg.ankle->Position();
    const glm::vec3 peg(0, 0.4f, 0.4f);
    Aim(peg, 0.5f);
    Frames(1);
    const glm::vec3 first = leg.ankle->Position();
    EXPECT_LT(glm::length(first - (animated + peg) * 0.5f), kMillimetre);
    Frames(10);
    EXPECT_LT(glm::length(leg.ankle->Position() - first), 1e-5f) << "the leg no clip drives is put back before each step";
    animator.SetIKPositionWeight(IKGoal::LeftFoot, 0);
    Frames(1);
    EXPECT_LT(glm::length(leg.ankle->Position() - animated), 1e-5f) << "weight 0 gives the animated pose back";
}

// Pins the left foot to a peg in each IK step, while it is on.
struct PegHandler : Behaviour, AnimatorIKReceiver {
    Ref<Transform> peg;
    bool ikActive = true;
    int calls = 0;
    void OnAnimatorIK(Animator& animator) override {
        // Counted before the switch is looked at, so a call with ikActive off counts too.
        ++calls;
        if (!ikActive) {
            animator.SetIKPositionWeight(IKGoal::LeftFoot, 0);
            return;
        }
        animator.SetIKPositionWeight(IKGoal::LeftFoot, 1);
        // Once the peg is destroyed the reference tests false and the position is not set, which
        // leaves the goal at its last value while the weight above is still renewed.
        if (peg) animator.SetIKPosition(IKGoal::LeftFoot, peg->Position());
    }
};

TEST_F(IKTest, ReceiversOnTheFiguresObjectSetGoalsEachFrameAndGoalsKeepTheirValues) {
    Transform* peg = nullptr;
    PegHandler* handler = nullptr;
    engine.BuildObjects([&] {
        peg = &engine.CreateObject("Peg").GetTransform();
        peg->SetPosition({0.1f, 0.35f, 0.3f});
        handler = &leg.figure->AddComponent<PegHandler>();
        handler->peg = peg;
    });
    Frames(1);
    EXPECT_EQ(handler->calls, 1);
    EXPECT_LT(glm::length(leg.ankle->Position() - peg->Position()), kMillimetre);
    peg->SetPosition({-0.2f, 0.5f, 0.2f});
    Frames(1);
    EXPECT_LT(glm::length(leg.ankle->Position() - peg->Position()), kMillimetre) << "the foot follows the peg";

    // With no peg the goal stays where it was last set, and its weight holds.
    const glm::vec3 last = peg->Position();
    engine.DestroyImmediate(peg->GetObject());
    Frames(2);
    EXPECT_LT(glm::length(leg.ankle->Position() - last), kMillimetre);

    // A disabled receiver is not called; what it set stays.
    handler->SetEnabled(false);
    Frames(1);
    // One call for each of the first two frames and two after the peg was destroyed; the frame
    // with the receiver disabled adds none.
    EXPECT_EQ(handler->calls, 4);
    EXPECT_LT(glm::length(leg.ankle->Position() - last), kMillimetre);
    handler->SetEnabled(true);
    handler->ikActive = false;
    Frames(1);
    // The unsolved ankle rests at the origin: the hip at height 1, less two bones of 0.5.
    EXPECT_LT(glm::length(leg.ankle->Position() - glm::vec3(0, 0, 0)), 1e-5f) << "weight 0: the animated pose";
}

// Both kinds of mistake leave the figure as it was: a bad limb keeps its pose, and a refused value
// keeps the one before it.
TEST_F(IKTest, LimbsThatCannotBeSolvedAndValuesThatAreNotFiniteAreErrorLinesOnce) {
    struct Case {
        Animator::Limb limb;
        std::string line;
    };
    // The rows break the chain in turn: a path that names no joint, a middle joint above the upper
    // one, and an end joint on another branch, since the spine hangs from the hip beside the knee.
    const Case cases[] = {
        {{"Hip", "Hip/Shin", "Hip/Knee/Ankle"}, "Animator on \"Rider\": the left foot is not solved: no joint \"Hip/Shin\" below it"},
        {{"Hip/Knee", "Hip", "Hip/Knee/Ankle"}, "Animator on \"Rider\": the left foot is not solved: \"Hip\" is not below \"Hip/Knee\""},
        {{"Hip", "Hip/Knee", "Hip/Spine"}, "Animator on \"Rider\": the left foot is not solved: \"Hip/Spine\" is not below \"Hip/Knee\""},
    };
    // A nonzero weight is needed here so that the foot asks to be solved.
    Aim({0, 0.4f, 0.3f}, 1);
    for (const Case& c : cases) {
        log.Clear();
        animator.SetIKLimb(IKGoal::LeftFoot, c.limb);
        animator.Advance(0.1f);
        // The second step must add no line. Setting a new limb allows a report again, which is why
        // each row gets its own.
        animator.Advance(0.1f);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{c.line});
        EXPECT_LT(glm::length(leg.ankle->Position()), 1e-6f) << "the leg keeps its pose";
    }

    log.Clear();
    animator.SetIKPositionWeight(IKGoal::RightHand, 1);
    animator.Advance(0.1f);
    animator.Advance(0.1f);
    // The left foot still has the broken limb of the last row, but it was already reported, so the
    // right hand's line stands alone.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Animator on \"Rider\": the right hand is not solved: it has a weight but no limb"});

    log.Clear();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    animator.SetIKPosition(IKGoal::LeftFoot, {nan, 0, 0});
    animator.SetIKPositionWeight(IKGoal::LeftFoot, nan);
    // A quaternion of four zeros is finite but has no length, so it cannot be normalized into a
    // rotation.
    animator.SetIKRotation(IKGoal::LeftFoot, glm::quat(0, 0, 0, 0));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "Animator on \"Rider\": an IK position for the left foot that is not finite; the goal stays where it was",
                                "Animator on \"Rider\": an IK position weight for the left foot that is not finite; it stays 1",
                                "Animator on \"Rider\": an IK rotation for the left foot that is not a rotation; the goal keeps its own"}));
    // The position and weight are those that Aim set at the start. The rotation was not set in
    // this test, so it is still the identity.
    EXPECT_EQ(animator.GetIKPosition(IKGoal::LeftFoot), glm::vec3(0, 0.4f, 0.3f));
    EXPECT_EQ(animator.GetIKPositionWeight(IKGoal::LeftFoot), 1);
    EXPECT_EQ(animator.GetIKRotation(IKGoal::LeftFoot), glm::quat(1, 0, 0, 0));
}

// A figure nobody draws each frame (a headless game) is culled: its joints keep still until asked, and
// then hold what an animated twin's hold, mid-fade and with its IK, so that whatever reads them then
// (a capture, a ragdoll taking the pose) sees the same either way; drawing each frame, it animates.
TEST_F(IKTest, ACulledFigureIsPosedOnlyWhenAskedAndThenJustAsItsAnimatedTwin) {
    RenderSystem render(engine, nullptr);
    render.SetDrawOnDemand(true);
    // The twin lives in the same engine and gets the same frames, so any difference between the
    // two comes from culling.
    Leg twin(engine);
    for (Animator* a : {&animator, twin.animator}) {
        a->AddState("Straight", testing::Pose("Straight", {{"Hip", glm::quat(1, 0, 0, 0)}, {"Hip/Knee", glm::quat(1, 0, 0, 0)}}));
        a->AddState("Bent", testing::Pose("Bent", {{"Hip", AboutX(-30)}, {"Hip/Knee", AboutX(60)}}));
        a->AddTrigger("bend");
        a->AddTransition({"Straight", "Bent", {{"bend", Animator::Condition::Mode::If}}, false, 1, 0.5f});
        a->Play("Straight");
        a->SetIKPosition(IKGoal::LeftFoot, {0, 0.4f, 0.3f});
        a->SetIKPositionWeight(IKGoal::LeftFoot, 1);
    }
    // Set on the first figure alone; the twin keeps its default mode and goes on animating.
    animator.cullingMode = Animator::Culling::CullUpdateTransforms;
    const Transform* joints[] = {leg.hip, leg.knee, leg.ankle};
    const Transform* twins[] = {twin.hip, twin.knee, twin.ankle};
    // Compares exactly, without a tolerance: the late pose must come out of the same calculation
    // as the twin's, not merely close to it. Rotations suffice, as these clips and the solver turn
    // joints without moving them.
    const auto sameAsTwin = [&] {
        for (int i = 0; i < 3; ++i)
            if (joints[i]->LocalRotation() != twins[i]->LocalRotation()) return false;
        return true;
    };
    Frames(3);
    animator.SetTrigger("bend");
    twin.animator->SetTrigger("bend");
    Frames(12);
    // Stops the test if the fade is already over, since the comparison is meant to catch a pose
    // between two states.
    ASSERT_TRUE(twin.animator->InTransition());
    EXPECT_EQ(leg.knee->LocalRotation(), glm::quat(1, 0, 0, 0)) << "culled, nothing reached the joints";
    EXPECT_LT(glm::length(leg.ankle->Position()), 1e-6f);

    // Writes the pose without advancing time, so it matches a twin that has had the same number of
    // steps.
    animator.WritePose();
    EXPECT_TRUE(sameAsTwin()) << "asked, the pose of the last step with its IK";
    Frames(6);
    EXPECT_FALSE(sameAsTwin()) << "the fade went on, and the joints kept still";
    log.Clear();
    render.CaptureScreen();  // the null renderer has nothing to capture; the pose is caught up first
    EXPECT_TRUE(sameAsTwin()) << "a draw on demand catches the pose up";

    // From here the figure counts as drawn each frame, so the same culling mode no longer holds
    // its joints still.
    render.SetDrawOnDemand(false);
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        ASSERT_TRUE(sameAsTwin()) << "drawn every frame, it animates every frame, frame " << i;
    }
}

}  // namespace
}  // namespace pm::anim
