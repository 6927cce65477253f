// Clips of joints, blend trees over float parameters, state changes of a rider's animator, and where
// the animation step sits in the frame.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/platform/Log.h"
#include "tests/engine/anim/Figure.h"

namespace pm::anim {
namespace {

using testing::AboutX;
using testing::AboutY;
using testing::AboutZ;
using testing::DegreesBetween;
using testing::Leg;
using testing::Pose;

TEST(Curves, KeysAreHeldOutsideAndInterpolatedBetweenRotationsTheShortWayBySlerp) {
    const Curve numbers{{{0, 0}, {1, 10}, {3, 20}}};
    const VectorCurve points{{{0, {0, 0, 0}}, {2, {2, -4, 6}}}};
    struct NumberCase {
        float at, number;
        glm::vec3 point;
    };
    for (const NumberCase& c : {NumberCase{-1, 0, {0, 0, 0}}, {0.5f, 5, {0.5f, -1, 1.5f}}, {1, 10, {1, -2, 3}},
                                {2, 15, {2, -4, 6}}, {4, 20, {2, -4, 6}}}) {
        EXPECT_NEAR(numbers.Evaluate(c.at), c.number, 1e-5f) << "at " << c.at;
        EXPECT_NEAR(glm::length(points.Evaluate(c.at) - c.point), 0, 1e-5f) << "at " << c.at;
    }

    // A quarter of the way from 0 to 90 degrees is 22.5 by slerp (a normalised lerp gives 21.6).
    struct RotationCase {
        glm::quat to;
        float at;
        float degrees;  // about Y, from the first key
    };
    for (const RotationCase& c : {RotationCase{AboutY(90), 0.25f, 22.5f}, {AboutY(90), 0.5f, 45}, {AboutY(170), 0.5f, 85},
                                  {-AboutY(90), 0.5f, 45},  // the same rotation as a negated quaternion: still the short way
                                  {AboutY(-120), 0.75f, -90}, {AboutY(90), 2, 90}}) {
        const RotationCurve turn{{{0, glm::quat(1, 0, 0, 0)}, {1, c.to}}};
        EXPECT_LT(DegreesBetween(turn.Evaluate(c.at), AboutY(c.degrees)), 0.05f) << "at " << c.at << " toward " << c.degrees;
    }
    EXPECT_EQ(RotationCurve{}.Evaluate(1), glm::quat(1, 0, 0, 0)) << "an empty curve is the identity";
}

struct MotionTest : ::testing::Test {
    StepClock clock;
    Engine engine{clock};
    LogCapture log;
    Leg leg{engine};
    Animator& animator = *leg.animator;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Step();
            engine.Frame();
        }
    }
    // The hip's lean about Z, in degrees (positive to the left).
    float Lean() const { return glm::degrees(glm::roll(leg.hip->LocalRotation())); }
    float Crouch() const { return glm::degrees(glm::pitch(leg.spine->LocalRotation())); }
};

TEST_F(MotionTest, JointTracksTurnAndMoveJointsAndLoopOrHold) {
    auto swing = std::make_shared<AnimationClip>();
    swing->name = "Swing";
    swing->joints.push_back({"Hip/Knee", RotationCurve::Linear(0, glm::quat(1, 0, 0, 0), 1, AboutX(90)), {}});
    swing->joints.push_back({"Hip", {}, VectorCurve::Linear(0, {0, 1, 0}, 1, {0, 0.8f, 0.4f})});
    EXPECT_FLOAT_EQ(swing->Duration(), 1) << "joint tracks count toward the length";
    struct Case {
        bool loop;
        float advance;  // from the start
        float kneeDegrees;
        float hipZ;
    };
    for (const Case& c : {Case{true, 0.25f, 22.5f, 0.1f}, {true, 1.25f, 22.5f, 0.1f}, {false, 1.25f, 90, 0.4f}, {false, 0.5f, 45, 0.2f}}) {
        auto clip = std::make_shared<AnimationClip>(*swing);
        clip->loop = c.loop;
        animator.AddState(c.loop ? "Loop" : "Once", clip);
        ASSERT_TRUE(animator.Play(c.loop ? "Loop" : "Once"));
        animator.Advance(c.advance);
        EXPECT_LT(DegreesBetween(leg.knee->LocalRotation(), AboutX(c.kneeDegrees)), 0.05f) << c.loop << " " << c.advance;
        EXPECT_NEAR(leg.hip->LocalPosition().z, c.hipZ, 1e-5f) << c.loop << " " << c.advance;
        EXPECT_NEAR(leg.ankle->LocalPosition().y, -0.5f, 1e-6f) << "a joint no track names is left alone";
    }
    EXPECT_TRUE(log.Errors().empty());
}

// A rider's riding state: lean by "right" (-1 left, 1 right), crouch by "speed" (0 upright, 100 tucked).
void AddRiding(Animator& animator) {
    const auto lean = [](float z, float crouch) {
        auto tree = std::make_shared<BlendTree>();
        tree->parameter = "right";
        std::vector<std::pair<std::string, glm::quat>> spine;
        if (crouch != 0) spine.push_back({"Hip/Spine", AboutX(crouch)});
        auto withSpine = [&](std::string name, float degrees) {
            auto joints = spine;
            joints.push_back({"Hip", AboutZ(degrees)});
            return Pose(std::move(name), joints);
        };
        tree->children = {{-1, withSpine("LeanLeft", z)}, {0, withSpine("Ride", 0)}, {1, withSpine("LeanRight", -z)}};
        return tree;
    };
    auto riding = std::make_shared<BlendTree>();
    riding->parameter = "speed";
    riding->children = {{0, lean(30, 0)}, {100, lean(30, 40)}};  // only the tucked lean drives the spine
    animator.AddFloat("speed");
    animator.AddFloat("right");
    animator.AddState("Riding", riding);
}

TEST_F(MotionTest, BlendTreesMixTheirNeighboursByTheParameterAndNestInsideEachOther) {
    AddRiding(animator);
    ASSERT_TRUE(animator.Play("Riding"));
    struct Case {
        float speed, right;
        float lean, crouch;
    };
    const Case cases[] = {
        {0, -2, 30, 0},      // past the left end: the end child
        {0, -1, 30, 0},      {0, -0.5f, 15, 0}, {0, 0, 0, 0}, {0, 0.25f, -7.5f, 0}, {0, 1, -30, 0}, {0, 3, -30, 0},
        {50, 0.5f, -15, 20},  // half tucked: the spine goes halfway from where it stood to the tuck
        {100, -1, 30, 40},   {150, 0, 0, 40},   {25, 0, 0, 10},
    };
    for (const Case& c : cases) {
        animator.SetFloat("speed", c.speed);
        animator.SetFloat("right", c.right);
        animator.Advance(1.0f / 60);
        EXPECT_NEAR(Lean(), c.lean, 0.05f) << "speed " << c.speed << " right " << c.right;
        EXPECT_NEAR(Crouch(), c.crouch, 0.05f) << "speed " << c.speed << " right " << c.right;
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(MotionTest, MistakesInBlendTreesAndJointTracksAreErrorLinesNamingTheState) {
    auto backwards = std::make_shared<BlendTree>();
    backwards->parameter = "right";
    backwards->children = {{1, Pose("A", {{"Hip", AboutZ(10)}})}, {0, Pose("B", {{"Hip", AboutZ(20)}})}};
    animator.AddState("Backwards", backwards);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Animator on \"Rider\": the blend tree of state \"Backwards\" has thresholds that do not "
                                                      "increase; the state is not added"});
    log.Clear();
    EXPECT_FALSE(animator.Play("Backwards"));

    // A tree over a parameter the animator lacks plays as if it read 0, and says so once per entry.
    auto unknown = std::make_shared<BlendTree>();
    unknown->parameter = "lean";
    unknown->children = {{-1, Pose("L", {{"Hip", AboutZ(30)}})}, {1, Pose("R", {{"Hip", AboutZ(-30)}})}};
    animator.AddState("Unknown", unknown);
    log.Clear();
    animator.Play("Unknown");
    animator.Advance(0.1f);
    EXPECT_NEAR(Lean(), 0, 0.05f);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Animator on \"Rider\", state \"Unknown\": the blend tree reads \"lean\", which is not a "
                                                      "float parameter of it"});
    // A joint track whose joint is missing is reported once per entry; the joints that are there move.
    log.Clear();
    animator.AddState("Tail", Pose("Tail", {{"Hip/Tail", AboutZ(30)}, {"Hip", AboutZ(-30)}}));
    animator.Play("Tail");
    animator.Advance(0.1f);
    EXPECT_NEAR(Lean(), -30, 0.05f);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Animator on \"Rider\", state \"Tail\": the track \"Hip/Tail\" needs a transform to drive"});
}

// Riding, with the airborne pose while "grounded" is false and three tricks fired by triggers, each
// 1 s long and back to riding at its end.
void AddTricks(Animator& animator, float fade) {
    AddRiding(animator);
    animator.AddBool("grounded", true);
    animator.AddState("Air", Pose("Air", {{"Hip/Spine", AboutX(-20)}}));
    animator.AddTransition({"Riding", "Air", {{"grounded", Animator::Condition::Mode::IfNot}}, false, 1, fade});
    animator.AddTransition({"Air", "Riding", {{"grounded", Animator::Condition::Mode::If}}, false, 1, fade});
    for (const char* trick : {"Left", "Jump", "Right"}) {
        animator.AddTrigger(trick);
        auto clip = Pose(trick, {{"Hip", AboutY(90)}});
        clip->length = 1;
        animator.AddState(trick, clip);
        animator.AddTransition({"Riding", trick, {{trick, Animator::Condition::Mode::If}}, false, 1, fade});
        animator.AddTransition({trick, "Riding", {}, true, 1, fade});
    }
}

TEST_F(MotionTest, TriggersFireOneTrickEachAndBoolsSwitchTheAirbornePose) {
    AddTricks(animator, 0);
    const float frame = 1.0f / 60;
    animator.Advance(frame);
    EXPECT_EQ(animator.CurrentState(), "Riding");

    // Set twice before a frame: still one trick, and the trigger is spent.
    animator.SetTrigger("Jump");
    animator.SetTrigger("Jump");
    animator.Advance(frame);
    EXPECT_EQ(animator.CurrentState(), "Jump");
    EXPECT_LT(DegreesBetween(leg.hip->LocalRotation(), AboutY(90)), 0.05f) << "the trick's pose shows in the frame it starts";
    animator.Advance(0.5f);
    // A trigger set while no transition tests it waits for one that does.
    animator.SetTrigger("Left");
    animator.Advance(0.6f);
    EXPECT_EQ(animator.CurrentState(), "Riding") << "the trick ran to its end";
    animator.Advance(frame);
    EXPECT_EQ(animator.CurrentState(), "Left");
    animator.Advance(1.1f);
    EXPECT_EQ(animator.CurrentState(), "Riding");
    for (int i = 0; i < 5; ++i) animator.Advance(frame);
    EXPECT_EQ(animator.CurrentState(), "Riding") << "no trick again: both triggers were used up";

    animator.SetBool("grounded", false);
    animator.Advance(frame);
    EXPECT_EQ(animator.CurrentState(), "Air");
    EXPECT_NEAR(Crouch(), -20, 0.05f);
    animator.SetTrigger("Right");
    animator.Advance(frame);
    EXPECT_EQ(animator.CurrentState(), "Air") << "no trick in the air";
    animator.SetBool("grounded", true);
    animator.Advance(frame);
    animator.Advance(frame);
    EXPECT_EQ(animator.CurrentState(), "Right") << "the trigger waited for the landing";
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(MotionTest, AFadedTransitionGoesFromThePoseOnShowToTheNewStateOverItsDuration) {
    AddTricks(animator, 0.2f);
    animator.SetFloat("right", -1);  // leaning 30 degrees left
    animator.Advance(0.1f);
    animator.SetTrigger("Jump");
    animator.Advance(0.1f);
    EXPECT_EQ(animator.CurrentState(), "Jump");
    EXPECT_TRUE(animator.InTransition());
    const glm::quat from = AboutZ(30), to = AboutY(90);
    struct Case {
        float after;     // seconds since the transition
        float fraction;  // of the way from the old pose to the new
    };
    float now = 0;
    for (const Case& c : {Case{0, 0}, {0.05f, 0.25f}, {0.1f, 0.5f}, {0.2f, 1}, {0.3f, 1}}) {
        if (c.after > now) animator.Advance(c.after - now);
        now = c.after;
        EXPECT_LT(DegreesBetween(leg.hip->LocalRotation(), Interpolate(from, to, c.fraction)), 0.05f) << c.after << " s in";
    }
    EXPECT_FALSE(animator.InTransition());

    // A transition in the middle of a fade starts from what is on show then.
    animator.Play("Riding");
    animator.Advance(0.1f);
    animator.SetBool("grounded", false);
    animator.Advance(0.1f);  // fading to "Air": the spine from 0 to -20
    animator.Advance(0.1f);
    EXPECT_NEAR(Crouch(), -10, 0.05f);
    animator.SetBool("grounded", true);
    animator.Advance(0.1f);  // back to riding, fading from -10
    animator.Advance(0.1f);
    EXPECT_NEAR(Crouch(), -5, 0.05f);
}

// Sets "right" in its frame update; created after the animator, so its update runs after the
// animator's would have.
struct Steering : Behaviour, AnimatorIKReceiver {
    Animator* animator = nullptr;
    float right = 0;
    std::vector<std::string>* order = nullptr;
    void Update() override {
        animator->SetFloat("right", right);
        order->push_back("update");
    }
    void OnAnimatorIK(Animator&) override { order->push_back("ik"); }
};

// Reads the lean in its late update.
struct LeanReader : Behaviour {
    Transform* hip = nullptr;
    float lean = 0;
    std::vector<std::string>* order = nullptr;
    void LateUpdate() override {
        lean = glm::degrees(glm::roll(hip->LocalRotation()));
        order->push_back("late");
    }
};

TEST_F(MotionTest, TheAnimationStepRunsAfterTheFrameUpdateAndBeforeTheLateUpdate) {
    AddRiding(animator);
    std::vector<std::string> order;
    Steering* steering = nullptr;
    LeanReader* reader = nullptr;
    engine.BuildObjects([&] {
        reader = &leg.figure->AddComponent<LeanReader>();
        reader->hip = leg.hip;
        reader->order = &order;
        steering = &leg.figure->AddComponent<Steering>();
        steering->animator = &animator;
        steering->order = &order;
    });
    for (float right : {0.5f, -1.0f, 0.25f}) {
        order.clear();
        steering->right = right;
        Frames(1);
        EXPECT_NEAR(reader->lean, -30 * right, 0.05f) << "the late update sees the pose of this frame's parameter";
        EXPECT_EQ(order, (std::vector<std::string>{"update", "ik", "late"}));
    }
    // Disabled, the animator leaves the pose as it was and calls no receiver.
    animator.SetEnabled(false);
    order.clear();
    steering->right = 1;
    Frames(1);
    EXPECT_NEAR(reader->lean, -7.5f, 0.05f);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "late"}));
}

}  // namespace
}  // namespace pm::anim
