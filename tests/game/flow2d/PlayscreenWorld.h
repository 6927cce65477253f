#pragma once
// The race of the 2D-camera flow as its controller and the bikes' triggers see it: a small scene built
// here in place of "playscreen" (screens under the 2D camera's object, the count-down, sounds, badges,
// the player's bike, nine riders, the two finish triggers, three tracks with their mini-map cameras and
// waypoint paths, ten obstacle sets and story texts, the fade), in the game as the host starts it on a
// stepped clock. "menu" and "levelselection" are empty scenes, so a test sees which one loads.
//
// Gravity is off and there is no ground: bikes stay where they are put, and a test moves one through a
// trigger by setting its position. Rider 0 rides a vehicle controller, so its release and its stop show
// there; the other riders carry only the computer driver, whose waypoint count a test sets.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/store/Store.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/flow2d/CollisionScript.h"
#include "game/flow2d/play.h"
#include "game/world/World.h"
#include "packages/bike/BikeModel.h"
#include "packages/bike/BikePhysics.h"
#include "packages/vehicle/ComputerDriver.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/WaypointContainer.h"
#include "tests/support/TempDir.h"

namespace pm::game::testing {

inline constexpr std::array<const char*, 7> kScreens{"pause_button",          "pause_screen",         "Loading",
                                                     "game_over_screen_1",    "level_complete_screen",
                                                     "game_complete_screen", "RateUsScreen"};
inline constexpr float kSceneEnginePower = 140;  // kW: the player's bike as the scene has it

struct PlayscreenWorld : ::testing::Test {
    pm::testing::TempDir dir;
    LogCapture log;
    std::unique_ptr<World> world;
    Engine* engine = nullptr;
    Store* store = nullptr;
    AudioListener* listener = nullptr;
    std::shared_ptr<Material> paint;
    std::vector<std::shared_ptr<Texture>> paints;  // one per garage bike
    double sceneStart = 0;                         // game time of the race's scene-start hooks

    PlayscreenWorld() {
        Log::SetStderr(false);
        GameManager& gm = GameManager::Instance();
        gm.rateUsCount = 0;
        gm.pressed = gm.pause = gm.game_over = gm.level_completed = gm.FadeProcess = false;
        gm.rings_collected = gm.totalenemyVehicles = 0;
        WorldOptions options;
        options.dataFolder = dir.Path();
        world = std::make_unique<World>(std::move(options));
        engine = &world->GetEngine();
        store = &world->GetStore();
        listener = &world->GetBackends().Listener();
        engine->MutableScenes().SetBuilder("playscreen", [this](Engine& e) { Build(e); });
        for (const char* other : {"menu", "levelselection"})
            engine->MutableScenes().SetBuilder(other, [](Engine& e) { e.CreateObject("Empty"); });
        paint = std::make_shared<Material>();
        for (int bike = 1; bike <= 4; ++bike) paints.push_back(std::make_shared<Texture>(1, 1, "Paint " + std::to_string(bike)));
    }
    ~PlayscreenWorld() override {
        world.reset();
        Log::SetStderr(true);
    }

    // Stores `prefs` ("levelConditions" 1 and "currentBike" 1 unless given) and loads the race.
    void Start(std::vector<std::pair<std::string, int>> prefs = {}) {
        store->SetInt("levelConditions", 1);
        store->SetInt("currentBike", 1);
        for (const auto& [key, value] : prefs) store->SetInt(key, value);
        ASSERT_TRUE(engine->LoadSceneNow("playscreen"));
        engine->Service<PhysicsSystem>()->ActiveWorld().SetGravity({0, 0, 0});
        Frame();  // the scene-start hooks
        sceneStart = Now();
    }
    // Starts the race and lets the riders go: the count-down's end, then its 1.2 s.
    void StartRiders() {
        Race().CallStartAI();
        Run(1.25);
    }

    void Frame() { world->Frame(); }
    // Frames of 1/60 s until `seconds` of real time have passed.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
    }
    // Frames until the game time `at`. A wait of t seconds from `from` is due in the first frame at or
    // after from + t: RunTo(from + t - kJustBefore) stops a frame short of it, RunTo(from + t + kJustAfter)
    // runs that frame.
    static constexpr double kJustBefore = 1.5 / 60, kJustAfter = 0.5 / 60;
    void RunTo(double at) {
        while (Now() < at) Frame();
    }
    // Frames until `seconds` of game time have passed since the race's scene-start hooks ran.
    void RunUntilGameTime(double seconds) { RunTo(sceneStart + seconds); }
    double Now() const { return engine->GetTime().GameTime(); }

    play& Race() const { return *play::playScript; }
    Object& Named(const std::string& name) const {
        Object* found = engine->FindIncludingInactive(name);
        if (!found) throw std::runtime_error("the fixture has no " + name);
        return *found;
    }
    bool Shown(const std::string& name) const { return Named(name).ActiveInHierarchy(); }
    Object& Bike() const { return *Race().myBike; }
    Object& Rider(int i) const { return *Race().aiBikes[static_cast<size_t>(i)]; }
    vehicle::ComputerDriver& Driver(int i) const { return *Rider(i).GetComponent<vehicle::ComputerDriver>(); }
    CollisionScript& Trigger(Object& bike) const { return *bike.GetComponent<CollisionScript>(); }
    bool Kinematic(Object& bike) const { return bike.GetComponent<Rigidbody>()->IsKinematic(); }
    bool Playing(const std::string& sound) const { return Named(sound).GetComponent<AudioSource>()->IsPlaying(); }
    float FadeAlpha() const { return Named("Fade").GetComponent<ui::Image>()->color.a; }

    // Moves `bike` into the trigger `gate` for a few frames and back out to where it stood. Returns
    // the game time of the frame in which its trigger counted the pass (or of the last frame inside).
    double Cross(Object& bike, const std::string& gate) {
        Transform& t = bike.GetTransform();
        const glm::vec3 from = t.Position();
        const bool wasCounting = Trigger(bike).once;
        t.SetPosition(Named(gate).GetTransform().Position());
        for (int frame = 0; frame < 3; ++frame) {
            Frame();
            if (!wasCounting && Trigger(bike).once) break;
        }
        const double at = Now();
        t.SetPosition(from);
        Run(0.05);
        return at;
    }
    // A rider that has ridden `waypoints` waypoints crosses its finish.
    double RiderCrosses(int rider, int waypoints = 150) {
        Driver(rider).waypointsPassed = waypoints;
        return Cross(Rider(rider), "Oppo");
    }
    // The player's finish is switched on (the scene does it in the race) and the player crosses it.
    double PlayerCrosses() {
        Named("Finish").SetActive(true);
        return Cross(Bike(), "Finish");
    }

private:
    Object& Make(Engine& e, const std::string& name, Object* parent = nullptr, bool active = true) {
        Object& o = e.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        o.SetActive(active);
        return o;
    }
    void Sound(Engine& e, const std::string& name) {
        const AudioFormat format = listener->GetMixer().Format();
        const std::vector<float> samples(static_cast<size_t>(format.frequency) * 20, 0.1f);
        Make(e, name).AddComponent<AudioSource>(AudioClip::FromMono(name, samples, format));
    }
    Object& Gate(Engine& e, const std::string& name) {
        Object& gate = Make(e, name);
        gate.SetTag(name);
        gate.AddComponent<BoxCollider>(glm::vec3(30, 10, 2)).SetTrigger(true);
        return gate;
    }
    // A closed loop of waypoints around the track's start.
    static vehicle::WaypointPath Loop(const std::string& name, glm::vec3 centre) {
        std::vector<glm::vec3> points;
        for (int i = 0; i < 40; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 40;
            points.push_back(centre + glm::vec3(100 * std::sin(a), 0, 100 * std::cos(a)));
        }
        return vehicle::WaypointPath(name, std::move(points), 30);
    }

    void Build(Engine& e) {
        Object& holder = Make(e, play::kScreensHolder);
        Object* pauseButton = nullptr;
        for (const char* screen : kScreens) {
            const std::string name = screen;
            Object& made = Make(e, name, &holder, name == "pause_button" || name == "pause_screen");
            if (name == "pause_button") pauseButton = &made;
        }
        for (const char* goal : {"3rdText", "2ndText", "1stText"}) Make(e, goal, pauseButton, false);
        Object& countDown = Make(e, "321");
        for (int i = 0; i < 4; ++i) Make(e, "Count " + std::to_string(i), &countDown);
        for (const char* sound : {"LoseSound", "WinSound", "BgSound"}) Sound(e, sound);
        Object& badges = Make(e, "Positions");
        for (int place = 1; place <= 3; ++place) Make(e, "Badge " + std::to_string(place), &badges, false);
        Object& finish = Gate(e, "Finish");
        Make(e, "Icon", &finish);
        Object& oppo = Gate(e, "Oppo");
        Object& bikeUI = Make(e, "BikeUI");
        Object& fade = Make(e, "Fade", nullptr, false);
        fade.AddComponent<ui::Image>().color = {1, 1, 1, 0};

        Object& bike = Make(e, "Bike");
        bike::AddBikeBody(bike, {});
        bike.AddComponent<bike::BikePhysics>().enginePower = kSceneEnginePower;
        bike.AddComponent<CollisionScript>();
        Make(e, "RotateCam", &bike, false);
        Make(e, "Particles", &bike, false);

        std::array<Ref<Object>, play::kRiders> riders;
        for (int i = 0; i < play::kRiders; ++i) {
            Object& rider = Make(e, "Rider " + std::to_string(i));
            bike::AddBikeBody(rider, {});
            if (i == 0) rider.AddComponent<vehicle::VehicleController>().canControl = false;
            rider.AddComponent<vehicle::ComputerDriver>();
            // Both names of the trigger behaviour ride in the field.
            if (i % 2)
                rider.AddComponent<PositionChecker>();
            else
                rider.AddComponent<CollisionScript>();
            riders[static_cast<size_t>(i)] = Ref<Object>(&rider);
        }

        std::array<Ref<Object>, 3> tracks;
        std::array<Ref<vehicle::WaypointContainer>, 3> paths;
        const std::array<glm::vec3, 3> starts{glm::vec3(128, 29, 790), glm::vec3(172, 34, 1448), glm::vec3(116, 34, 2786)};
        for (int t = 0; t < 3; ++t) {
            Object& track = Make(e, "Track " + std::to_string(t + 1), nullptr, false);
            Make(e, "MapCam", &track);
            tracks[static_cast<size_t>(t)] = Ref<Object>(&track);
            Object& path = Make(e, "Path " + std::to_string(t + 1), nullptr, false);
            paths[static_cast<size_t>(t)] =
                Ref<vehicle::WaypointContainer>(&path.AddComponent<vehicle::WaypointContainer>(
                    Loop("Path " + std::to_string(t + 1), starts[static_cast<size_t>(t)])));
        }
        std::array<Ref<Object>, play::kLevels> hurdles, stories;
        for (int level = 1; level <= play::kLevels; ++level) {
            Object& set = Make(e, "Hurdles " + std::to_string(level));
            Make(e, "Camera", &set);
            hurdles[static_cast<size_t>(level - 1)] = Ref<Object>(&set);
            stories[static_cast<size_t>(level - 1)] = Ref<Object>(&Make(e, "Story " + std::to_string(level), nullptr, false));
        }

        play& race = Make(e, "Controller").AddComponent<play>();
        race.myBike = Ref<Object>(&bike);
        race.finishPoint = Ref<Object>(&finish);
        race.finishOppo = Ref<Object>(&oppo);
        race.bikeUI = Ref<Object>(&bikeUI);
        race.track1 = tracks[0];
        race.track2 = tracks[1];
        race.track3 = tracks[2];
        race.aiBikes = riders;
        race.bikeMats = {paint};
        race.bikeTextures = paints;
        race.levels_hurdles = hurdles;
        race.storyTexts = stories;
        race.fadeImg = Ref<Object>(&fade);
        race.waypointsContainer = paths[0];
        race.waypointsContainer2 = paths[1];
        race.waypointsContainer3 = paths[2];
    }
};

}  // namespace pm::game::testing
