// The riders of a race scene as it loads: the player's bike, its rider and engine, the computer
// riders held on the grid, the race camera, the markers, and the set-up that wires them.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/core/SoundBank.h"
#include "game/race/AIBikeHandler.h"
#include "game/race/AISpeedHandler.h"
#include "game/race/ChangeDrag.h"
#include "game/race/EngineSound.h"
#include "game/race/Game_Controller.h"
#include "game/race/IKControl.h"
#include "game/race/PlayerBehaviour.h"
#include "game/race/RaceCamera.h"
#include "game/scenes/BikeModels.h"
#include "game/tracks/TrackLevels.h"
#include "packages/bike/BikePhysics.h"
#include "packages/racepos/RaceLap.h"
#include "packages/racepos/RacePosition.h"
#include "packages/vehicle/ComputerDriver.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/WaypointContainer.h"
#include "tests/game/menus/MenuWorld.h"

namespace pm::game {
namespace {

// MenuWorld brings the engine, store, listener and sound bank used here. Race has to run before
// Controller or Riders, since both go through Game_Controller::Static of the loaded scene;
// pointers from one race should not be carried over to the next.
struct RaceRidersTest : testing::MenuWorld {
    // Loads the dirt race of `level` with garage bike `bike` and runs its first frame.
    void Race(int level, int bike) {
        GameManager::Instance().Bike = bike;
        store.SetInt("levelConditions", level);
        Load("GameplayDirt");
        Frame();
    }
    Game_Controller& Controller() const { return *Game_Controller::Static; }
    // Levels count from 1 and the parents from 0, so level 7 reads AIBikesParent[6]. The children
    // come back as plain pointers into the scene.
    std::vector<Object*> Riders(int level) const {
        std::vector<Object*> out;
        const Transform& group = Controller().AIBikesParent[static_cast<size_t>(level - 1)]->GetTransform();
        for (size_t i = 0; i < group.ChildCount(); ++i) out.push_back(&group.Child(i).GetObject());
        return out;
    }
};

TEST_F(RaceRidersTest, ThePlayerRidesTheChosenBikeWithItsRiderAndTheRaceCameraWaits) {
    Race(3, 2);
    Game_Controller& c = Controller();
    ASSERT_TRUE(c.player && c.mainCamera && c.biker && c.dummyBiker && c.rear);
    Object& player = *c.player;
    EXPECT_EQ(player.Tag(), "Player");
    EXPECT_NE(player.GetComponent<Rigidbody>(), nullptr);
    EXPECT_NE(player.GetComponent<bike::BikePhysics>(), nullptr);
    EXPECT_NE(player.GetComponent<ChangeDrag>(), nullptr);
    EXPECT_EQ(player.GetComponent<racepos::RaceLap>()->lastLap, tracks::LevelLaps(3));
    EXPECT_EQ(player.GetComponent<PlayerBehaviour>()->playerName, "YOU");
    EXPECT_EQ(player.GetComponent<racepos::RacePosition>()->track.Get(), engine.FindComponent<racepos::RaceTrack>());

    // Four paints, one per garage bike, and the chosen one on the painted parts and the tail's third slot.
    ASSERT_EQ(c.bikeMaterials.size(), 4u);
    // Garage bikes count from 1 and the materials from 0, so bike 2, chosen by Race(3, 2), wears
    // bikeMaterials[1] in the checks below.
    for (int b = 1; b <= 4; ++b) EXPECT_EQ(c.bikeMaterials[static_cast<size_t>(b - 1)]->Color(), BikeTraitsOf(b).paint);
    ASSERT_FALSE(c.bikeObjects.empty());
    for (const auto& part : c.bikeObjects) EXPECT_EQ(part->SharedMaterial(), c.bikeMaterials[1]);
    ASSERT_GE(c.rear->SharedMaterials().size(), 3u);
    EXPECT_EQ(c.rear->SharedMaterials()[2], c.bikeMaterials[1]);
    EXPECT_GT(c.bikeObjects.front()->mesh->TriangleCount(), 0u);
    EXPECT_GT(c.rear->mesh->TriangleCount(), 0u);

    // The rider sits on the bike with the race's pass pinning it; the winner's stand-in waits.
    EXPECT_EQ(c.biker->GetComponentInParent<bike::BikePhysics>(), player.GetComponent<bike::BikePhysics>());
    EXPECT_TRUE(c.biker->GetComponent<IKControl>()->ikActive);
    EXPECT_FALSE(c.dummyBiker->ActiveSelf());
    // Shown, it stands on the ground beside the road.
    c.dummyBiker->SetActive(true);
    Frame();
    int feet = 0;
    engine.ForEachObject([&](Object& o) {
        if (o.Name() != "FootL" || &o.GetTransform().Root() != &c.dummyBiker->GetTransform()) return;
        ++feet;
        const glm::vec3 foot = o.GetTransform().Position();
        RaycastHit ground;
        // The ray starts 3 above the foot and reaches 10 down, so it finds ground from 3 above the
        // foot to 7 below it, and a sunken foot is caught as well as a floating one. A miss leaves
        // only this lambda, not the test.
        ASSERT_TRUE(engine.Service<PhysicsSystem>()->WorldOf(o).Raycast(foot + glm::vec3(0, 3, 0), {0, -1, 0}, 10, ground));
        EXPECT_NEAR(foot.y, ground.point.y, 0.2f) << "the stand-in floats or sinks";
    });
    // Without this count the height check would pass unnoticed when no foot is found.
    EXPECT_EQ(feet, 1);

    Object& camera = *c.mainCamera;
    EXPECT_EQ(camera.Tag(), "MainCamera");
    EXPECT_FALSE(camera.ActiveSelf());
    EXPECT_NE(camera.GetComponent<Camera>(), nullptr);
    EXPECT_EQ(camera.GetComponent<RaceCamera>()->target.Get(), &player.GetTransform());

    // A marker over every rider, the player's first, each drawn by a mesh renderer.
    int markers = 0;
    engine.ForEachObject([&](Object& o) {
        if (o.Name() == "PositionMarker") {
            ++markers;
            EXPECT_NE(o.GetComponent<MeshRenderer>(), nullptr);
        }
    });
    EXPECT_EQ(markers, 6);
}

TEST_F(RaceRidersTest, FiveComputerRidersOfTheLevelWaitOnTheGridUntilReleased) {
    Race(7, 1);
    const std::vector<Object*> riders = Riders(7);
    ASSERT_EQ(riders.size(), 5u);
    ASSERT_NE(AIBikeHandler::Static, nullptr);
    EXPECT_EQ(AIBikeHandler::Static->AIBikes.size(), 5u);
    // Seeding the set with the player's name makes a computer rider called YOU fail the same way
    // as two riders sharing a name, because insert reports false for both.
    std::set<std::string> names{"YOU"};
    std::vector<glm::vec3> grid;
    for (Object* rider : riders) {
        SCOPED_TRACE(rider->Name());
        auto* controller = rider->GetComponent<vehicle::VehicleController>();
        auto* driver = rider->GetComponent<vehicle::ComputerDriver>();
        auto* speed = rider->GetComponent<AISpeedHandler>();
        ASSERT_TRUE(controller && driver && speed);
        EXPECT_FALSE(controller->canControl);
        EXPECT_FALSE(driver->Enabled());
        EXPECT_EQ(driver->waypointsContainer.Get(), engine.FindComponent<vehicle::WaypointContainer>());
        EXPECT_EQ(rider->GetComponent<racepos::RaceLap>()->lastLap, tracks::LevelLaps(7));
        EXPECT_TRUE(names.insert(rider->GetComponent<PlayerBehaviour>()->playerName).second) << "a name twice";
        EXPECT_LT(speed->minimumSpeed, speed->maximumSpeed);
        grid.push_back(rider->GetTransform().Position());
    }
    // Index 6 is level 7, the one raced; the other groups must be both inactive and empty.
    for (size_t level = 0; level < Game_Controller::kLevels; ++level)
        if (level != 6) {
            EXPECT_FALSE(Controller().AIBikesParent[level]->ActiveSelf());
            EXPECT_EQ(Controller().AIBikesParent[level]->GetTransform().ChildCount(), 0u);
        }
    // Held: none of them sets off along the road.
    Run(2);
    for (size_t i = 0; i < riders.size(); ++i) {
        const glm::vec3 moved = riders[i]->GetTransform().Position() - grid[i];
        // Height is left out, so a bike settling on its suspension does not count as setting off.
        EXPECT_LT(glm::length(glm::vec2(moved.x, moved.z)), 0.5f) << riders[i]->Name();
    }
}

TEST_F(RaceRidersTest, TheFieldRidesFasterOnLaterLevels) {
    // Loads a race of the level and takes its first rider as the measure of the field. The speeds
    // are returned as copies, because the second call loads another scene while the first pair is
    // still needed.
    auto bounds = [&](int level) {
        Race(level, 1);
        const AISpeedHandler& speed = *Riders(level).front()->GetComponent<AISpeedHandler>();
        return std::pair{speed.minimumSpeed, speed.maximumSpeed};
    };
    const auto first = bounds(1), last = bounds(12);
    EXPECT_LT(first.first, last.first);
    EXPECT_LT(first.second, last.second);
    // The first garage bike's top speed leaves the field of level 1 behind it.
    EXPECT_LT(first.second, 180.0f);
}

TEST_F(RaceRidersTest, TheEngineSoundLoopsAndRisesWithTheRevsAndThePauseSilencesIt) {
    // With the sound switched off the listener is paused as the race loads (the race controller
    // un-pauses it only when sound is on): the engine waits silent.
    GameManager::Instance().isSound = false;
    listener.SetPaused(true);
    Race(2, 1);
    Object& player = *Controller().player;
    auto& source = *player.GetComponent<AudioSource>();
    ASSERT_NE(player.GetComponent<EngineSound>(), nullptr);
    Run(0.5);
    EXPECT_FALSE(source.Audible());
    // No frame runs between this and the next check, so the source has to be playing already, with
    // only the paused listener keeping it silent.
    listener.SetPaused(false);
    EXPECT_TRUE(source.Audible());
    EXPECT_EQ(source.Clip(), bank.Clip(Sound::EngineLoop));
    EXPECT_TRUE(source.Loop());
    EXPECT_TRUE(source.IsPlaying());
    const float idle = source.Pitch();
    auto& bike = *player.GetComponent<bike::BikePhysics>();
    bike.accelFwd = 1;
    Run(1.5);
    // Scales the engine speed to 0 at idle and 1 at the redline: with idle at 2000 and the redline
    // at 10000, 6000 rpm would give (6000 - 2000) / 8000 = 0.5.
    const float revs = (bike.State().engineRpm - bike.Model().Settings().idleRpm) /
                       (bike.Model().Settings().redlineRpm - bike.Model().Settings().idleRpm);
    EXPECT_GT(source.Pitch(), idle + 0.1f);
    // The exact match needs the sound to have been updated from the same engine state that is read
    // here, so no frame may run between reading the revs and this check.
    EXPECT_FLOAT_EQ(source.Pitch(), SoundBank::EnginePitch(revs));
    listener.SetPaused(true);
    EXPECT_FALSE(source.Audible());
}

TEST_F(RaceRidersTest, TheWheelsStandWithTheBikeAndTurnAsItRides) {
    Race(4, 3);
    Object& player = *Controller().player;
    Transform* wheels[2] = {nullptr, nullptr};
    engine.ForEachObject([&](Object& o) {
        // Matches by the root's name, so wheels of the same name on another bike are passed over.
        if (o.GetTransform().Root().GetObject().Name() != "Player") return;
        if (o.Name() == "FrontWheel") wheels[0] = &o.GetTransform();
        if (o.Name() == "RearWheel") wheels[1] = &o.GetTransform();
    });
    ASSERT_TRUE(wheels[0] && wheels[1]);
    Run(0.5);
    const glm::quat standing[2] = {wheels[0]->LocalRotation(), wheels[1]->LocalRotation()};
    Run(0.5);
    // The dot product of two unit quaternions is the cosine of half the angle between them, so
    // above 0.9999 means the wheel turned less than about 1.6 degrees in half a second.
    for (int w = 0; w < 2; ++w) EXPECT_GT(glm::dot(standing[w], wheels[w]->LocalRotation()), 0.9999f) << "wheel " << w;
    player.GetComponent<bike::BikePhysics>()->accelFwd = 1;
    Run(0.4);
    // A quaternion and its negative are the same rotation, hence the absolute value. Below 0.999
    // means at least about 5 degrees away from the standing pose. Only the rear wheel is checked,
    // as the one the engine drives.
    EXPECT_LT(std::abs(glm::dot(standing[1], wheels[1]->LocalRotation())), 0.999f) << "the driven wheel stood still";
}

}  // namespace
}  // namespace pm::game
