/*
 * Plays small clips on an Animator and checks what they write to an image's fill, to child
 * transforms and to the log. Clips are made of tracks, each a curve on one property of an object
 * found by its path, and are added to the animator as named states. The fixture holds one engine
 * on a stepped clock, with plain pointers to the objects built last; they are null until a test
 * builds its scene. Time then moves either through Advance, which takes the seconds since the last
 * call, or through whole engine frames.
 */
#include "engine/anim/Animator.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/platform/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace pm::anim {
namespace {

// The clip is shared and can still be changed by the caller, which is how the event test adds its
// event before handing it to the animator. Without loop the last pose is held once the time runs
// out.
std::shared_ptr<AnimationClip> Clip(std::string name, std::vector<Track> tracks, bool loop = false) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->tracks = std::move(tracks);
    clip->loop = loop;
    return clip;
}

// The clock must stay declared before the engine, which is constructed from it.
struct AnimatorTest : ::testing::Test {
    StepClock clock;
    Engine engine{clock};
    LogCapture log;
    Object* object = nullptr;
    ui::Image* image = nullptr;
    Animator* animator = nullptr;

    // An outline image whose animator has "Idle" (empty) and "Filling" (empty to full in 1.2 s).
    void BuildOutline() {
        engine.BuildObjects([&] {
            object = &engine.CreateObject("Outline");
            object->AddComponent<ui::RectTransform>();
            image = &object->AddComponent<ui::Image>();
            // Neither empty nor full, so a test can tell that the first state's pose was written.
            image->fillAmount = 0.5f;
            animator = &object->AddComponent<Animator>();
            // The state added first is the one the animator starts in, so "Idle" has to come
            // before "Filling".
            animator->AddState("Idle", Clip("Idle", {{"", Property::ImageFillAmount, Curve::Constant(0)}}));
            // The curve's arguments are a time and value for the start, then for the end: the fill
            // is t / 1.2, or 0.25 at 0.3 s.
            animator->AddState("Filling", Clip("Filling", {{"", Property::ImageFillAmount, Curve::Linear(0, 0, 1.2f, 1)}}));
        });
    }
    // The clock steps before each frame, so that the frame sees the new time. The expected fills
    // take a step as 1/60 s: 30 frames make half a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Step();
            engine.Frame();
        }
    }
};

TEST_F(AnimatorTest, StartsInItsFirstStateAndFillsAnImageOverTheStatesTime) {
    BuildOutline();
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_EQ(image->fillAmount, 0.0f) << "the first state's pose applies when the animator is created";

    ASSERT_TRUE(animator->Play("Filling"));
    struct Case {
        float at;
        float fill;
    };
    // Linear over 1.2 s, then held full: the clip does not loop.
    const Case cases[] = {{0.0f, 0.0f}, {0.3f, 0.25f}, {0.6f, 0.5f}, {1.2f, 1.0f}, {2.0f, 1.0f}};
    float now = 0;
    // The cases give times since Play, while Advance takes a difference, so they must be in
    // ascending order: going from 0.6 to 1.2 advances by 0.6.
    for (const Case& c : cases) {
        animator->Advance(c.at - now);
        now = c.at;
        EXPECT_NEAR(image->fillAmount, c.fill, 1e-5f) << "at " << c.at << " s";
    }
    // Two seconds of a 1.2 s clip would be 1.67 lengths, but a clip that does not loop stops at 1.
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.0f);

    // Playing again starts over; "Idle" empties at once.
    animator->Play("Filling");
    // Play poses the object at the state's start itself; no Advance is needed in between.
    EXPECT_EQ(image->fillAmount, 0.0f);
    animator->Advance(0.6f);
    animator->Play("Idle");
    EXPECT_EQ(image->fillAmount, 0.0f);
}

TEST_F(AnimatorTest, FramesAdvanceOnGameTimeOrRealTimeAsAsked) {
    struct Case {
        Animator::Clock clock;
        float timeScale;
        float fillAfterHalfASecond;
    };
    const Case cases[] = {
        {Animator::Clock::Game, 1, 0.5f / 1.2f},
        {Animator::Clock::Game, 0, 0.0f},  // game time stands still
        {Animator::Clock::Real, 0, 0.5f / 1.2f},
    };
    for (const Case& c : cases) {
        BuildOutline();
        animator->clock = c.clock;
        engine.GetTime().SetTimeScale(c.timeScale);
        Frames(1);  // the scale applies from the next frame
        // Played only after the settling frame, whose time must not count: 31 frames would fill to
        // 0.431 instead of 0.417, outside the tolerance.
        animator->Play("Filling");
        Frames(30);
        EXPECT_NEAR(image->fillAmount, c.fillAfterHalfASecond, 1e-3f) << "time scale " << c.timeScale;
        // The next case builds a new outline and overwrites the pointers; without this the old one
        // would stay in the engine.
        engine.DestroyImmediate(*object);
    }
}

// A track's path starts below the animator's own object, so "Body/Arm" does not name "Rider".
// Three tracks drive the same child, each its own property.
TEST_F(AnimatorTest, TransformTracksDriveAChildByPathAndLoop) {
    Object* arm = nullptr;
    engine.BuildObjects([&] {
        object = &engine.CreateObject("Rider");
        Object& body = engine.CreateObject("Body", &object->GetTransform());
        arm = &engine.CreateObject("Arm", &body.GetTransform());
        animator = &object->AddComponent<Animator>();
        animator->AddState("Wave", Clip("Wave",
                                        {{"Body/Arm", Property::RotationZ, Curve::Linear(0, 0, 1, 90)},
                                         {"Body/Arm", Property::PositionY, Curve::Linear(0, 1, 1, 3)},
                                         {"Body/Arm", Property::UniformScale, Curve::Linear(0, 1, 1, 2)}},
                                        true));
    });
    animator->Advance(0.5f);
    // Halfway through the one-second clip each curve is at its middle: 45 between 0 and 90, 2
    // between 1 and 3, 1.5 between 1 and 2.
    EXPECT_NEAR(arm->GetTransform().LocalEulerAngles().z, 45.0f, 1e-3f);
    EXPECT_NEAR(arm->GetTransform().LocalPosition().y, 2.0f, 1e-5f);
    EXPECT_NEAR(arm->GetTransform().LocalScale().x, 1.5f, 1e-5f);
    animator->Advance(1.0f);  // a looping clip wraps: 1.5 s plays as 0.5 s
    EXPECT_NEAR(arm->GetTransform().LocalPosition().y, 2.0f, 1e-4f);
    // The normalized time of a looping clip keeps counting the passes instead of wrapping with the
    // pose.
    EXPECT_NEAR(animator->NormalizedTime(), 1.5f, 1e-5f);
}

TEST_F(AnimatorTest, TransitionsFollowParametersAndTriggersAreUsedUp) {
    BuildOutline();
    animator->AddTrigger("Choose");
    animator->AddBool("Held");
    animator->AddFloat("Speed");
    animator->AddTransition({"Idle", "Filling", {{"Choose", Animator::Condition::Mode::If}}});
    // Both conditions must hold, and the last two values make the transition wait until the clip
    // has played its full length.
    animator->AddTransition({"Filling", "Idle", {{"Held", Animator::Condition::Mode::IfNot}, {"Speed", Animator::Condition::Mode::Less, 0.5f}}, true, 1.0f});

    animator->Advance(0.1f);
    EXPECT_EQ(animator->CurrentState(), "Idle") << "no trigger, no transition";
    animator->SetTrigger("Choose");
    animator->Advance(0.1f);
    EXPECT_EQ(animator->CurrentState(), "Filling");

    // Back to Idle only at the end of the clip, while not held and slow.
    animator->SetBool("Held", true);
    // Passes the clip's 1.2 s, so from here on only the conditions can keep the state from
    // changing.
    animator->Advance(1.5f);
    EXPECT_EQ(animator->CurrentState(), "Filling") << "held";
    animator->SetBool("Held", false);
    animator->SetFloat("Speed", 2);
    animator->Advance(0.1f);
    EXPECT_EQ(animator->CurrentState(), "Filling") << "too fast";
    animator->SetFloat("Speed", 0.2f);
    animator->Advance(0.1f);
    EXPECT_EQ(animator->CurrentState(), "Idle");

    // The trigger was used up by its transition: Idle stays.
    animator->Advance(0.1f);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(AnimatorTest, EventsFireOncePerPassOfTheirTime) {
    int calls = 0;
    engine.BuildObjects([&] {
        object = &engine.CreateObject("Flag");
        animator = &object->AddComponent<Animator>();
        auto clip = Clip("Flap", {{"", Property::PositionX, Curve::Linear(0, 0, 1, 1)}}, true);
        // The clip lasts one second and loops, so its event is due at 0.25 s, 1.25 s, 2.25 s and
        // so on.
        clip->events.push_back({0.25f, [&calls] { ++calls; }});
        animator->AddState("Flap", clip);
    });
    animator->Advance(0.2f);
    EXPECT_EQ(calls, 0);
    animator->Advance(0.1f);
    EXPECT_EQ(calls, 1);
    animator->Advance(0.5f);
    EXPECT_EQ(calls, 1);
    // From 0.8 s to 2.8 s the step crosses 1.25 and 2.25, so two calls are added to the one
    // before; 3.25 is not reached.
    animator->Advance(2.0f);  // past two more loops in one step
    EXPECT_EQ(calls, 3);
}

TEST_F(AnimatorTest, MistakesAreErrorLinesNamingTheObjectAndChangeNothing) {
    BuildOutline();
    animator->Play("Filling");
    animator->Advance(0.6f);
    struct Case {
        std::function<void()> mistake;
        std::string line;
    };
    const Case cases[] = {
        {[&] { animator->Play("Spin"); }, "Animator on \"Outline\" has no state \"Spin\"; it stays in \"Filling\""},
        {[&] { animator->SetTrigger("Go"); }, "Animator on \"Outline\": SetTrigger of \"Go\", which is not a trigger parameter of it"},
        {[&] { animator->SetFloat("Held", 1); }, "Animator on \"Outline\": SetFloat of \"Held\", which is not a float parameter of it"},
    };
    // The mistakes run only in the loop below, so "Held" exists by then, as a bool: SetFloat is
    // refused for the wrong kind of parameter, not for an unknown name.
    animator->AddBool("Held");
    for (const Case& c : cases) {
        log.Clear();
        c.mistake();
        EXPECT_EQ(log.Errors(), std::vector<std::string>{c.line});
        EXPECT_EQ(animator->CurrentState(), "Filling");
        // 0.6 s into the 1.2 s clip is a fill of 0.5. A mistake that restarted the state or moved
        // its time would show here.
        EXPECT_NEAR(image->fillAmount, 0.5f, 1e-5f);
    }
    // The refused SetFloat of 1 must not have switched the bool on.
    EXPECT_FALSE(animator->GetBool("Held"));

    // A track whose target lacks what it drives is reported once per state entry.
    log.Clear();
    // The empty path means the animator's own object, which has an image but no canvas group. The
    // two Advance calls that follow must still leave a single error line.
    animator->AddState("Fade", Clip("Fade", {{"", Property::CanvasGroupAlpha, Curve::Constant(0)}}));
    animator->Play("Fade");
    animator->Advance(0.1f);
    animator->Advance(0.1f);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                "Animator on \"Outline\", state \"Fade\": the track \"\" needs a canvas group to drive"});
}

}  // namespace
}  // namespace pm::anim
