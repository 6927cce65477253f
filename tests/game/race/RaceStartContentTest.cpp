/*
 * Loads the dirt and snow race scenes and checks how their starts, photo canvas and hints are
 * wired. Apart from one test, the scene is looked at straight after Load without running a frame,
 * so the count-down, its cameras and its counters are still inactive. The remaining test runs each
 * scene for 12 seconds to see that the start really releases the computer riders. Load has to come
 * first in each test, as the lookups search the loaded scene.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PrefKeys.h"
#include "game/race/Camera1.h"
#include "game/race/Camera2.h"
#include "game/race/Camera3.h"
#include "game/race/Camera4.h"
#include "game/race/Camera5.h"
#include "game/race/Camera6.h"
#include "game/race/CountDown.h"
#include "game/race/GamePlayScript.h"
#include "game/race/RaceSeed.h"
#include "game/race/RandomCams.h"
#include "game/race/ScreenShotHandler.h"
#include "game/race/StartCutScene.h"
#include "game/race/StartRace.h"
#include "game/race/Tutorial.h"
#include "packages/vehicle/ComputerDriver.h"
#include "tests/game/race/StartWorld.h"

namespace pm::game {
namespace {

// The race scenes as the level selection loads them: what the start, the photo and the hints are
// made of before anything runs.
struct RaceStartContent : pm::testing::StartWorld {
    // Sets the level of both modes to 1, so either scene can be loaded without the caller choosing
    // a key.
    void Load(const std::string& scene) {
        store->Set(keys::kLevelConditions, 1);
        store->Set(keys::kLevelConditionsSnow, 1);
        ASSERT_TRUE(engine->LoadSceneNow(scene)) << scene;
    }
    // Finds inactive objects too, which matters because the count-down is switched off when the
    // scene has just loaded.
    Object& Existing(const std::string& name) {
        Object* o = engine->FindIncludingInactive(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    // Every camera of the scene sees as far as the others.
    void ExpectOneDrawDistance() {
        std::vector<Camera*> cameras;
        engine->ForEachObject([&](Object& o) {
            for (Camera* c : o.GetComponents<Camera>()) cameras.push_back(c);
        });
        ASSERT_FALSE(cameras.empty());
        // The first camera found is the yardstick, so the distance itself is free as long as they
        // agree.
        for (Camera* c : cameras) EXPECT_EQ(c->farClipPlane, cameras[0]->farClipPlane) << c->GetObject().Name();
    }
    template <class T>
    static bool Has(const Object& o) {
        return o.GetComponent<T>() != nullptr;
    }
};

TEST_F(RaceStartContent, DirtCountsDownInTextOverThreeGridCamerasWithTheRidersDriversOff) {
    Load("GameplayDirt");
    Object& countDown = Existing("CountDown");
    EXPECT_FALSE(countDown.ActiveSelf());
    auto* start = countDown.GetComponent<StartRace>();
    ASSERT_NE(start, nullptr);
    // Both starts sit on an object named CountDown, so this makes sure dirt does not carry the
    // snow one as well.
    EXPECT_EQ(countDown.GetComponent<StartCutScene>(), nullptr);
    ASSERT_EQ(start->cameras.size(), 3u);
    for (const Ref<Object>& c : start->cameras) {
        EXPECT_FALSE(c->ActiveSelf());
        EXPECT_NE(c->GetComponent<Camera>(), nullptr);
    }
    ASSERT_TRUE(start->counter);
    EXPECT_NE(start->counter->GetComponent<ui::Text>(), nullptr);
    EXPECT_FALSE(start->counter->ActiveSelf());
    for (vehicle::ComputerDriver* driver : engine->FindComponents<vehicle::ComputerDriver>())
        EXPECT_FALSE(driver->Enabled()) << "released by the count-down";
    ExpectOneDrawDistance();
}

TEST_F(RaceStartContent, SnowPlaysTheFlyByCutSceneWithTheFireAndTheFinalViews) {
    Load("GameplaySnow");
    Object& countDown = Existing("CountDown");
    EXPECT_FALSE(countDown.ActiveSelf());
    auto* start = countDown.GetComponent<StartCutScene>();
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(start->counts.size(), 4u);
    for (const Ref<Object>& c : start->counts) {
        EXPECT_FALSE(c->ActiveSelf());
        ASSERT_NE(c->GetComponent<CountDown>(), nullptr);
        // The four counts are separate objects with one entry each, unlike dirt, where a single
        // text counter is used.
        EXPECT_EQ(c->GetComponent<CountDown>()->counts.size(), 1u);
    }
    ASSERT_GE(start->cameras.size(), 3u);
    EXPECT_TRUE(start->newCamerasList.empty());
    for (const Ref<Object>& c : start->cameras) {
        EXPECT_FALSE(c->ActiveSelf());
        EXPECT_NE(c->GetComponent<Camera>(), nullptr);
        // Each Has gives 0 or 1, so the sum is the number of moves on the camera; one with both
        // Camera1 and Camera4 would give 2 and fail, and one with none would give 0.
        const int moves = Has<Camera1>(*c) + Has<Camera2>(*c) + Has<Camera3>(*c) + Has<Camera4>(*c) + Has<Camera5>(*c) +
                          Has<Camera6>(*c);
        EXPECT_EQ(moves, 1) << c->Name();
    }
    ASSERT_TRUE(start->finalCamera);
    EXPECT_FALSE(start->finalCamera->ActiveSelf());
    EXPECT_NE(start->finalCamera->GetComponent<RandomCams>(), nullptr);
    // The true asks for inactive children as well, needed here as the final camera is still
    // switched off.
    EXPECT_EQ(start->finalCamera->GetComponentsInChildren<Camera>(true).size(), 3u);
    ASSERT_TRUE(start->fire);
    EXPECT_FALSE(start->fire->ActiveSelf());
    EXPECT_FALSE(start->fire->GetComponentsInChildren<ParticleSystem>(true).empty());
    ExpectOneDrawDistance();
}

// Whichever start a mode plays, its release sets the whole field off along the road. On a seed of
// its own: in a pack, a rider knocked down at the start is put back, as the race means it to be.
TEST_F(RaceStartContent, BothStartsSetTheComputerRidersOffAtTheirRelease) {
    for (const char* scene : {"GameplayDirt", "GameplaySnow"}) {
        SCOPED_TRACE(scene);
        // The seed is given before Load, since the race takes it up as it is built.
        SeedRace(1);
        store->Set(keys::kTutorial, 1);  // no hints holding the first race
        Load(scene);
        Frame();
        std::vector<std::pair<vehicle::ComputerDriver*, glm::vec3>> grid;
        for (vehicle::ComputerDriver* driver : engine->FindComponents<vehicle::ComputerDriver>())
            grid.emplace_back(driver, driver->GetObject().GetTransform().Position());
        ASSERT_EQ(grid.size(), 5u);
        Run(12);
        // Measured in a straight line from the grid place noted after the first frame, so a rider
        // must have got clear of its start and not just rocked on the spot. The 12 seconds include
        // the wait for the release.
        for (const auto& [driver, start] : grid)
            EXPECT_GT(glm::length(driver->GetObject().GetTransform().Position() - start), 20.0f) << driver->GetObject().Name();
    }
}

TEST_F(RaceStartContent, ThePhotoCanvasIsHiddenAboveTheResultPanelsAndTheHintsWaitAtScaleZero) {
    for (const char* scene : {"GameplayDirt", "GameplaySnow"}) {
        SCOPED_TRACE(scene);
        Load(scene);
        auto* handler = engine->FindComponent<ScreenShotHandler>();
        ASSERT_NE(handler, nullptr);
        ASSERT_TRUE(handler->ssCanvas);
        ASSERT_TRUE(handler->ssImage);
        EXPECT_FALSE(handler->ssCanvas->ActiveSelf());
        // Over the race UI's canvas, where the result panels are (over every other, in a scene
        // built without the race UI).
        const int photoOrder = handler->ssCanvas->GetComponent<ui::Canvas>()->sortOrder;
        // Both comparisons are strict, so a photo canvas sharing an order with the one below it
        // fails.
        if (auto* script = engine->FindComponent<GamePlayScript>(); script && script->canvas)
            EXPECT_GT(photoOrder, script->canvas->sortOrder);
        else
            engine->ForEachObject([&](Object& o) {
                if (auto* canvas = o.GetComponent<ui::Canvas>(); canvas && &o != handler->ssCanvas.Get())
                    EXPECT_LT(canvas->sortOrder, photoOrder) << o.Name();
            });

        auto* tutorial = engine->FindComponent<Tutorial>();
        ASSERT_NE(tutorial, nullptr);
        ASSERT_EQ(tutorial->tags.size(), 4u);
        for (const Ref<Object>& tag : tutorial->tags) {
            const glm::vec3 scale = tag->GetTransform().LocalScale();
            EXPECT_EQ(scale.x, 0.0f) << tag->Name();
            EXPECT_EQ(scale.y, 0.0f) << tag->Name();
            // The hints are hidden by scale and stay active, so a tag switched off, or one under
            // an inactive parent, fails even though its scale is zero.
            EXPECT_TRUE(tag->ActiveInHierarchy()) << tag->Name() << " is shown even while the controls are hidden";
        }
    }
}

}  // namespace
}  // namespace pm::game
