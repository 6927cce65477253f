/*
 * Plays both race starts against a cut-down race scene and samples what is shown at chosen
 * moments. StartSequence builds what the two share: the held riders, the controls, the race
 * camera, a marker and the music. TextCountDown and CutScene each add their own start object as
 * `countDown`, hidden until Show turns it on. The timed tests then step frames until game time
 * passes each row of a table and compare the whole visible state with that row. Each SetUp calls
 * its parent's first, since the later ones use the riders made by the earlier.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/core/PrefKeys.h"
#include "game/core/SoundBank.h"
#include "game/core/SoundController.h"
#include "game/effects/EffectRandom.h"
#include "game/race/AIBikeHandler.h"
#include "game/race/GamePlayScript.h"
#include "game/race/Game_Controller.h"
#include "game/race/PositoningMeshContols.h"
#include "game/race/StartCutScene.h"
#include "game/race/StartRace.h"
#include "packages/vehicle/ComputerDriver.h"
#include "packages/vehicle/VehicleController.h"
#include "tests/game/race/StartWorld.h"

namespace pm::game {
namespace {

// What the start reaches in the rest of the race scene: the race controller's driving controls, the
// riders' holder with two computer riders, the race camera, the position markers and the music.
struct StartSequence : pm::testing::StartWorld {
    LogCapture log;  // the riders here have no bodies to ride: their complaints stay out of the output
    Object* mobileControls = nullptr;
    Object* mainCamera = nullptr;
    Object* marker = nullptr;
    std::vector<Object*> riders;
    AudioSource* music = nullptr;
    Object* countDown = nullptr;

    void SetUp() override {
        StartWorld::SetUp();
        Build([&] {
            // The controller objects stay inactive: only what the start reads of them is set.
            Object& controllers = Make("Controllers");
            mobileControls = &Make("mobileControls");
            mobileControls->SetActive(false);
            mainCamera = &Make("Race camera");
            mainCamera->AddComponent<Camera>();
            mainCamera->SetActive(false);
            auto& script = controllers.AddComponent<GamePlayScript>();
            script.mobileControls = mobileControls;
            // Both statics are set by hand here, and TearDown clears them so that they do not
            // point into a world that is gone.
            GamePlayScript::Static = &script;
            auto& game = controllers.AddComponent<Game_Controller>();
            game.mainCamera = mainCamera;
            Game_Controller::Static = &game;
            controllers.SetActive(false);

            auto& holder = Make("AIBikeHandler").AddComponent<AIBikeHandler>();
            for (int i = 0; i < 2; ++i) {
                Object& rider = Make("Rider " + std::to_string(i + 1));
                // Riders begin held, with control off and the driver disabled; the release has to
                // undo both.
                rider.AddComponent<vehicle::VehicleController>().canControl = false;
                rider.AddComponent<vehicle::ComputerDriver>().SetEnabled(false);
                // The holder's list is for the code being tested, `riders` for the test's own
                // checks; both point at the same objects.
                holder.AIBikes.push_back(&rider);
                riders.push_back(&rider);
            }
            marker = &Make("Marker");
            marker->AddComponent<MeshRenderer>();
            Make("Markers").AddComponent<PositoningMeshContols>().meshes = {marker};

            Object& sounds = Make("Sounds");
            Object& source = Make("GameplaySound", &sounds);
            music = &source.AddComponent<AudioSource>();
            music->SetClip(world->GetBackends().Sounds().Clip(Sound::RaceMusic));
            sounds.AddComponent<SoundController>().GameplaySound = music;
        });
        Frame();
    }
    void TearDown() override {
        GamePlayScript::Static = nullptr;
        Game_Controller::Static = nullptr;
    }
    // True only when both riders can be controlled, so a false result means at least one is still
    // held, not that both are.
    bool Released() const {
        return std::all_of(riders.begin(), riders.end(),
                           [](Object* r) { return r->GetComponent<vehicle::VehicleController>()->canControl; });
    }
    // Takes the parents into account: a child of `countDown` counts as hidden whenever `countDown`
    // is off, whatever its own switch says.
    bool Shown(const Object* o) const { return o->ActiveInHierarchy(); }
    Object& Hidden(const std::string& name, Object* parent) {
        Object& o = Make(name, parent);
        o.SetActive(false);
        return o;
    }
    // The start's object comes on as the race controller shows it when the scene starts.
    void Show() {
        // `countDown` is null until a derived SetUp has made the start's object, so StartSequence
        // alone cannot use this. One frame has already passed on return, which the timed tests
        // allow for.
        countDown->SetActive(true);
        Frame();
    }
};

// ------------------------------------------------------------------ the text count-down (dirt)

struct TextCountDown : StartSequence {
    StartRace* start = nullptr;
    std::vector<Object*> cameras;
    ui::Text* counter = nullptr;
    Object* lapsText = nullptr;
    Object* positionText = nullptr;

    void SetUp() override {
        StartSequence::SetUp();
        Build([&] {
            countDown = &Make("CountDown");
            start = &countDown->AddComponent<StartRace>();
            // The cameras hang under the start's object and vanish with it. The counter and the
            // two labels below have no such parent, so the start must switch them itself.
            for (int i = 0; i < 3; ++i) cameras.push_back(&Hidden("Count camera " + std::to_string(i + 1), countDown));
            Object& text = Hidden("Counter", nullptr);
            counter = &text.AddComponent<ui::Text>();
            lapsText = &Hidden("Laps", nullptr);
            positionText = &Hidden("Position", nullptr);
            start->cameras = {cameras[0], cameras[1], cameras[2]};
            start->counter = &text;
            start->lapsText = lapsText;
            start->positionText = positionText;
            start->aiCars = {riders[0], riders[1]};
            countDown->SetActive(false);
        });
    }
};

TEST_F(TextCountDown, CountsThreeTwoOneInCyanGreenRedOverItsThreeCamerasThenTheRaceCamera) {
    struct Step {
        double at;  // seconds of game time after the start came on
        const char* text;
        glm::vec4 colour;
        int camera;  // shown, -1 none
        bool raceCamera;
    };
    // Rows sit in pairs just before and after a change: the digit and camera at 2 s and 4 s, the
    // race camera at 5.2 s. The last change, at 6 s, is checked after the loop.
    const Step steps[] = {
        {0.02, "3", {0, 1, 1, 1}, 0, false}, {1.98, "3", {0, 1, 1, 1}, 0, false}, {2.02, "2", {0, 1, 0, 1}, 1, false},
        {3.98, "2", {0, 1, 0, 1}, 1, false}, {4.02, "1", {1, 0, 0, 1}, 2, false}, {5.18, "1", {1, 0, 0, 1}, 2, false},
        {5.22, "1", {1, 0, 0, 1}, 2, true},  {5.98, "1", {1, 0, 0, 1}, 2, true},
    };
    engine->GetTime().SetTimeScale(0.5f);  // the waits are of game time
    Frame();
    Show();
    // Show has already run a frame, so its length is taken off to put zero at the moment the start
    // came on.
    const double begin = GameTime() - engine->GetTime().DeltaTime();
    for (const Step& s : steps) {
        while (GameTime() - begin < s.at) Frame();
        SCOPED_TRACE(s.at);
        EXPECT_EQ(StartRace::Static, start);
        EXPECT_TRUE(Shown(&counter->GetObject()));
        EXPECT_EQ(counter->text, s.text);
        EXPECT_EQ(counter->color, s.colour);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(cameras[i]), i == s.camera) << "camera " << i;
        // From 5.2 s the race camera is on together with the third count camera, which goes off
        // only at 6 s.
        EXPECT_EQ(Shown(mainCamera), s.raceCamera);
        EXPECT_FALSE(Released());
        EXPECT_FALSE(Shown(lapsText));
    }
    while (GameTime() - begin < 6.02) Frame();
    EXPECT_FALSE(Shown(&counter->GetObject()));
    EXPECT_FALSE(Shown(cameras[2]));
    EXPECT_TRUE(Shown(lapsText));
    EXPECT_TRUE(Shown(positionText));
}

TEST_F(TextCountDown, TheReleaseShowsTheControlsAndFreesTheRidersAndTheirDrivers) {
    Show();
    EXPECT_FALSE(Shown(mobileControls));
    EXPECT_FALSE(marker->GetComponent<MeshRenderer>()->Enabled());
    // Called directly, without waiting out the count, so the checks before and after it show what
    // this one call changes.
    start->StartAI();
    EXPECT_TRUE(Shown(mobileControls));
    EXPECT_TRUE(Released());
    for (Object* r : riders) EXPECT_TRUE(r->GetComponent<vehicle::ComputerDriver>()->Enabled()) << r->Name();
    EXPECT_TRUE(marker->GetComponent<MeshRenderer>()->Enabled());
}

TEST_F(TextCountDown, TheRaceRunsFasterOnlyOnDirtLevelSixWhicheverModeIsRaced) {
    struct Case {
        int mode, dirtLevel, snowLevel;
        float timeScale;
    };
    // 1.5 is expected exactly where the dirt level is 6. Level 7 shows that it is not "six or
    // more", and the last row that a snow level of 6 does not count even in mode 2.
    const Case cases[] = {{1, 6, 1, 1.5f}, {1, 5, 6, 1.3f}, {1, 7, 6, 1.3f}, {2, 6, 2, 1.5f}, {2, 1, 6, 1.3f}};
    Show();
    for (const Case& c : cases) {
        GameManager::Instance().Mode = c.mode;
        store->Set(keys::kLevelConditions, c.dirtLevel);
        store->Set(keys::kLevelConditionsSnow, c.snowLevel);
        // Back to normal speed, so that a case cannot pass on the scale left by the one before it.
        engine->GetTime().SetTimeScale(1);
        Frame();
        start->StartAI();
        Frame();
        EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), c.timeScale) << c.mode << " " << c.dirtLevel << " " << c.snowLevel;
    }
}

// ------------------------------------------------------------------ the cut-scene (snow)

struct CutScene : StartSequence {
    StartCutScene* start = nullptr;
    std::vector<Object*> flyBys;
    std::vector<Object*> counts;
    Object* finalCamera = nullptr;
    Object* fire = nullptr;

    void SetUp() override {
        StartSequence::SetUp();
        Build([&] {
            countDown = &Make("CountDown");
            start = &countDown->AddComponent<StartCutScene>();
            for (int i = 0; i < 5; ++i) {
                flyBys.push_back(&Hidden("Fly-by " + std::to_string(i + 1), countDown));
                // `flyBys` keeps the full set while the start removes its picks from `cameras`;
                // tests refill the second from the first before another run.
                start->cameras.push_back(flyBys.back());
            }
            // The order matters: the step table below refers to the pictures by index, so 3 is
            // "GO!".
            for (const char* c : {"3", "2", "1", "GO!"}) {
                counts.push_back(&Hidden(std::string("Count ") + c, nullptr));
                start->counts.push_back(counts.back());
            }
            finalCamera = &Hidden("Final camera", countDown);
            fire = &Hidden("Fire", countDown);
            start->finalCamera = finalCamera;
            start->fire = fire;
            countDown->SetActive(false);
        });
    }
    // Lists them in the order they were made, and is empty when none is on.
    std::vector<Object*> ShownFlyBys() const {
        std::vector<Object*> out;
        for (Object* c : flyBys)
            if (Shown(c)) out.push_back(c);
        return out;
    }
};

TEST_F(CutScene, EachCountHasItsOwnFlyByCameraAndTheCandidatesShrinkByThree) {
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        SeedEffectRandom(seed);
        // The previous round left two candidates and three picks; both lists go back to their
        // starting state.
        start->cameras.assign(flyBys.begin(), flyBys.end());
        start->newCamerasList.clear();
        Show();
        const double begin = GameTime() - engine->GetTime().DeltaTime();
        for (int count = 0; count < 3; ++count) {
            while (GameTime() - begin < count + 0.5) Frame();
            ASSERT_EQ(start->newCamerasList.size(), static_cast<size_t>(count + 1));
            // Exactly one fly-by may be on, and it must be the latest pick.
            EXPECT_EQ(ShownFlyBys(), std::vector<Object*>{start->newCamerasList.back().Get()}) << "seed " << seed;
        }
        std::set<Object*> picked;
        for (const Ref<Object>& c : start->newCamerasList) picked.insert(c.Get());
        // A set drops duplicates, so a size of 3 means that no camera was picked twice.
        EXPECT_EQ(picked.size(), 3u) << "seed " << seed;
        ASSERT_EQ(start->cameras.size(), flyBys.size() - 3);
        for (const Ref<Object>& c : start->cameras) EXPECT_FALSE(picked.count(c.Get())) << "a candidate left was picked";
        while (Shown(countDown)) Frame();
    }
}

TEST_F(CutScene, CountsThenTheFireThenTheRiderGoAndTheMusicStarts) {
    struct Step {
        double at;
        int count;  // the count picture shown, -1 none
        bool finalView, controls, music;
    };
    // One second for each of 3, 2 and 1, then the final view with the fire from 3 s to 5 s, then
    // "GO!" with the controls and riders. The music follows at 5.3 s.
    const Step steps[] = {{0.02, 0, false, false, false}, {0.98, 0, false, false, false}, {1.02, 1, false, false, false},
                          {2.02, 2, false, false, false}, {3.02, -1, true, false, false}, {4.98, -1, true, false, false},
                          {5.02, 3, false, true, false},  {5.28, 3, false, true, false},  {5.32, 3, false, true, true},
                          {5.98, 3, false, true, true}};
    Show();
    const double begin = GameTime() - engine->GetTime().DeltaTime();
    for (const Step& s : steps) {
        while (GameTime() - begin < s.at) Frame();
        SCOPED_TRACE(s.at);
        // With a count of -1 no index matches, so all four pictures must be hidden.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(counts[i]), i == s.count) << "count " << i;
        EXPECT_EQ(Shown(finalCamera), s.finalView);
        EXPECT_EQ(Shown(fire), s.finalView);
        if (s.finalView) EXPECT_TRUE(ShownFlyBys().empty());
        EXPECT_EQ(Shown(mobileControls), s.controls);
        EXPECT_EQ(Released(), s.controls);
        EXPECT_EQ(music->IsPlaying(), s.music);
        EXPECT_TRUE(Shown(countDown));
    }
    while (GameTime() - begin < 6.02) Frame();
    // The pictures are not children of `countDown`, so "GO!" must be hidden in its own right and
    // not merely along with it.
    EXPECT_FALSE(Shown(counts[3]));
    EXPECT_FALSE(countDown->ActiveSelf());
}

TEST_F(CutScene, TheMusicStartsEvenWithMusicOffAtVolumeZero) {
    for (bool on : {true, false}) {
        GameManager::Instance().isMusic = on;
        // Stops the music of the first pass, which would otherwise satisfy the check in the
        // second.
        music->Stop();
        // A run uses up three of the five candidates, so the second pass needs the full list
        // again.
        start->cameras.assign(flyBys.begin(), flyBys.end());
        Show();
        // Past the music's start at 5.3 s; the further second below passes the end at 6 s, so the
        // next Show finds the object off.
        Run(5.5);
        EXPECT_TRUE(music->IsPlaying()) << on;
        // The music switch decides the volume only: the source plays in both passes.
        EXPECT_EQ(music->Volume(), on ? 1.0f : 0.0f);
        Run(1);
    }
}

}  // namespace
}  // namespace pm::game
