/*
 * Checks the small camera and count-down behaviours of the race start, each alone in a StartWorld.
 * Objects are made inside Build, then Frame or Run moves time on and the test compares the result
 * with a value worked out from the behaviour's own rate. Classes that share the same fields and
 * motion go through one template, ExpectZoomEasesTowardTheTarget or ExpectSlide, so a test names
 * only the class and, for a slide, its direction.
 */
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "game/effects/EffectRandom.h"
#include "game/race/Camera1.h"
#include "game/race/Camera2.h"
#include "game/race/Camera3.h"
#include "game/race/Camera4.h"
#include "game/race/Camera5.h"
#include "game/race/Camera6.h"
#include "game/race/CountDown.h"
#include "game/race/RandomCams.h"
#include "tests/game/race/StartWorld.h"

namespace pm::game {
namespace {

using StartCameras = pm::testing::StartWorld;

template <class Zoom>
void ExpectZoomEasesTowardTheTarget(StartCameras& t) {
    Camera* camera = nullptr;
    Zoom* zoom = nullptr;
    t.Build([&] {
        Object& o = t.Make("Fly-by");
        camera = &o.AddComponent<Camera>();
        camera->fieldOfView = 60;
        zoom = &o.AddComponent<Zoom>();
    });
    // The untouched defaults are pinned first because the numbers below are worked out from them.
    EXPECT_EQ(zoom->targetView, 10.0f);
    EXPECT_EQ(zoom->time, 4.0f);
    t.Frame();
    // One frame closes 4 x 1/60 of the way from 60 to 10.
    EXPECT_NEAR(camera->fieldOfView, 60 - 50 * 4.0f / 60, 1e-3);
    // At that rate the rest shrinks as (1 - 4/60)^frames.
    t.Run(1.0);
    // 61 frames: the single one above and the 60 of this second. About 0.74 degrees of the 50 are
    // then left.
    EXPECT_NEAR(camera->fieldOfView, 10 + 50 * std::pow(1 - 4.0 / 60, 61), 1e-2);
    t.Run(3.0);
    EXPECT_NEAR(camera->fieldOfView, 10, 0.01);
}

TEST_F(StartCameras, Camera1) { ExpectZoomEasesTowardTheTarget<Camera1>(*this); }
TEST_F(StartCameras, Camera2) { ExpectZoomEasesTowardTheTarget<Camera2>(*this); }
TEST_F(StartCameras, Camera4) { ExpectZoomEasesTowardTheTarget<Camera4>(*this); }

// `way` is a unit vector. Starting away from the origin shows that the slide adds to the position
// it finds: with {0, 1, 0} it passes (5, 3, -3) and ends at (5, 4, -3).
template <class Slide>
void ExpectSlide(StartCameras& t, glm::vec3 way) {
    Object* o = nullptr;
    t.Build([&] {
        o = &t.Make("Fly-by");
        o->GetTransform().SetLocalPosition({5, 2, -3});
        Slide& slide = o->AddComponent<Slide>();
        EXPECT_EQ(slide.targetValue, 1.0f);
        EXPECT_EQ(slide.time, 4.0f);
        // Set before the first frame runs, so the whole slide covers 2 m.
        slide.targetValue = 2;
    });
    t.Run(2.0);
    const glm::vec3 halfway = glm::vec3(5, 2, -3) + way;  // linear: half of the 2 m at half the time
    // A frame moves the camera 2 / 4 / 60 = 0.008 m, so the tolerance forgives about three frames.
    EXPECT_NEAR(glm::distance(o->GetTransform().LocalPosition(), halfway), 0, 0.03f);
    // 4.5 s in all, half a second beyond the end: the camera must stop at the target and not run
    // on.
    t.Run(2.5);
    EXPECT_NEAR(glm::distance(o->GetTransform().LocalPosition(), glm::vec3(5, 2, -3) + 2.0f * way), 0, 1e-4f);
}

TEST_F(StartCameras, Camera3GlidesUp) { ExpectSlide<Camera3>(*this, {0, 1, 0}); }
TEST_F(StartCameras, Camera5GlidesLeft) { ExpectSlide<Camera5>(*this, {-1, 0, 0}); }
TEST_F(StartCameras, Camera6GlidesRight) { ExpectSlide<Camera6>(*this, {1, 0, 0}); }

TEST_F(StartCameras, RandomCamsShowsOneOfItsFirstThreeChildren) {
    std::set<int> picks;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        // A fixed seed for each round makes the picks repeatable; the twelve together must bring
        // up all three choices.
        SeedEffectRandom(seed);
        RandomCams* group = nullptr;
        std::vector<Object*> children;
        Build([&] {
            Object& o = Make("Final cameras");
            group = &o.AddComponent<RandomCams>();
            for (int i = 0; i < 4; ++i) children.push_back(&Make("View " + std::to_string(i), &o));
        });
        Frame();
        ASSERT_GE(group->r, 0);
        ASSERT_LE(group->r, 2);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(children[i]->ActiveSelf(), i == group->r) << "seed " << seed;
        EXPECT_TRUE(children[3]->ActiveSelf()) << "only the first three are choices";
        picks.insert(group->r);
        // Removes the group with its children, so each seed starts with a group of its own.
        engine->DestroyImmediate(group->GetObject());
    }
    EXPECT_EQ(picks, (std::set<int>{0, 1, 2}));
}

TEST_F(StartCameras, CountDownFlashesItsFirstPictureForOneSecondOfGameTimeEachTimeItIsShown) {
    Object* holder = nullptr;
    Object* picture = nullptr;
    Object* second = nullptr;
    CountDown* count = nullptr;
    Build([&] {
        holder = &Make("Count 3");
        holder->AddComponent<AudioSource>();
        count = &holder->AddComponent<CountDown>();
        picture = &Make("Flash", holder);
        second = &Make("Unused", holder);
        picture->SetActive(false);
        second->SetActive(false);
        // Both pictures are handed over, yet only the first may flash; the second is there to be
        // seen staying hidden.
        count->counts = {picture, second};
        holder->SetActive(false);
    });
    engine->GetTime().SetTimeScale(0.5f);
    Frame();
    holder->SetActive(true);
    // No frame has run since SetActive, so the picture must come on within that call.
    EXPECT_TRUE(picture->ActiveSelf());
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_EQ(count->_audio.Get(), holder->GetComponent<AudioSource>());
    // 1.95 s at half speed is 0.975 s of game time; the next 0.1 s brings it to 1.025.
    Run(1.95);  // under 1 s of game time at half speed
    EXPECT_TRUE(picture->ActiveSelf());
    Run(0.1);
    EXPECT_FALSE(picture->ActiveSelf());
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_TRUE(picture->ActiveSelf()) << "shown again with its object";
}

}  // namespace
}  // namespace pm::game
