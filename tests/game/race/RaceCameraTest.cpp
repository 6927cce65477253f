// A computer rider released on a generated track rides its laps, and the race camera that follows
// it stays behind and above it without ever going into the road or the ground.
#include "game/race/RaceCamera.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "game/race/AIBikeHandler.h"
#include "game/tracks/TrackGenerator.h"
#include "game/tracks/TrackLevels.h"
#include "packages/bike/BikeModel.h"
#include "packages/vehicle/ComputerDriver.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/WaypointContainer.h"

namespace pm::game {
namespace {

// The level raced: a dirt track with hills and a jump.
constexpr int kLevel = 5;

const tracks::Track& RaceTrackOfLevel() {
    static const tracks::Track track = tracks::GenerateTrack(tracks::LevelTrackParams(tracks::TrackMode::Dirt, kLevel));
    return track;
}

// The track's road and ground as colliders, its waypoint path, one computer rider held on the grid
// until released, and a race camera following it.
struct RaceCameraTest : ::testing::Test {
    static constexpr int kStepsPerSecond = 120;
    StepClock clock{kStepsPerSecond};
    Engine engine{clock};
    PhysicsSystem physics{engine};
    const tracks::Track& track = RaceTrackOfLevel();
    Object* rider = nullptr;
    RaceCamera* camera = nullptr;
    AIBikeHandler* handler = nullptr;

    RaceCameraTest() {
        engine.Provide<PhysicsSystem>(&physics);
        engine.BuildObjects([&] {
            engine.CreateObject("Road").AddComponent<TriangleMeshCollider>().SetMesh(track.road.positions, track.road.indices,
                                                                                     track.road.normals);
            const tracks::HeightField& field = track.terrain;
            Object& ground = engine.CreateObject("Terrain");
            ground.GetTransform().SetPosition({field.origin.x, 0, field.origin.y});
            ground.AddComponent<HeightFieldCollider>(field.columns, field.rows, field.heights, glm::vec2(field.spacing));

            std::vector<glm::vec3> points;
            std::vector<float> widths;
            for (const tracks::Waypoint& w : track.waypoints) {
                points.push_back(w.position);
                widths.push_back(w.width);
            }
            auto& path = engine.CreateObject("Waypoints").AddComponent<vehicle::WaypointContainer>(
                vehicle::WaypointPath("waypoints", std::move(points), std::move(widths)));

            const tracks::GridSlot& slot = track.grid.at(1);
            rider = &engine.CreateObject("Rider");
            rider->GetTransform().SetPosition(slot.position);
            rider->GetTransform().SetEulerAngles({0, slot.yawDegrees, 0});
            bike::AddBikeBody(*rider, {});
            rider->AddComponent<vehicle::VehicleController>().canControl = false;
            auto& driver = rider->AddComponent<vehicle::ComputerDriver>();
            driver.waypointsContainer = &path;
            driver.maximumSpeed = 110;
            driver.randomSeed = 5;
            handler = &engine.CreateObject("AIBikes").AddComponent<AIBikeHandler>();
            handler->AIBikes.emplace_back(rider);

            camera = &engine.CreateObject("MainCamera").AddComponent<RaceCamera>();
            camera->target = &rider->GetTransform();
            // Set low, so that any rise of the ground behind the bike would bury it.
            camera->height = 0.5f;
        });
    }
    ~RaceCameraTest() override { engine.Shutdown(); }

    void Step() {
        clock.Step();
        engine.Frame();
    }
    vehicle::ComputerDriver& Driver() const { return *rider->GetComponent<vehicle::ComputerDriver>(); }
    // The highest surface under a point: the road where it runs, else the terrain.
    float GroundUnder(glm::vec3 p) const {
        float ground = track.terrain.Contains(p.x, p.z) ? track.terrain.HeightAt(p.x, p.z) : -1e9f;
        // The road's height across its width, at the nearest centre sample.
        const auto nearest = std::min_element(track.centreLine.begin(), track.centreLine.end(), [&](const auto& a, const auto& b) {
            return glm::length(glm::vec2(a.position.x - p.x, a.position.z - p.z)) <
                   glm::length(glm::vec2(b.position.x - p.x, b.position.z - p.z));
        });
        const glm::vec3 off = p - nearest->position;
        const float lateral = glm::dot(off, nearest->Right());
        if (std::abs(lateral) < nearest->width / 2 + 0.5f)
            ground = std::max(ground, track.RoadHeightAt(nearest->distance, lateral));
        return ground;
    }
};

TEST_F(RaceCameraTest, ARiderReleasedRidesItsLapsWithTheCameraBehindAboveAndNeverInTheGround) {
    for (int i = 0; i < 2 * kStepsPerSecond; ++i) Step();
    const glm::vec3 grid = rider->GetTransform().Position();
    EXPECT_LT(glm::length(rider->GetTransform().Position() - grid), 0.5f) << "left before its release";

    handler->StartAI();
    float lowest = 1e9f;  // the camera's least clearance over the ground under it
    int behind = 0, frames = 0;
    const int limit = 240 * kStepsPerSecond;
    for (int i = 0; i < limit && Driver().lap < 1; ++i) {
        Step();
        const Transform& view = camera->GetObject().GetTransform();
        const glm::vec3 eye = view.Position();
        lowest = std::min(lowest, eye.y - GroundUnder(eye));
        const glm::vec3 bike = rider->GetTransform().Position();
        const glm::vec3 back = bike - eye;
        ++frames;
        // Behind (the bike lies ahead of the lens), above it and close.
        if (glm::dot(glm::normalize(back), view.Forward()) > 0.8f && eye.y > bike.y && glm::length(back) < 8.0f) ++behind;
    }
    EXPECT_GE(Driver().lap, 1) << "the rider did not ride a lap";
    EXPECT_GT(lowest, 0.1f) << "the camera went into the ground";
    EXPECT_GT(behind, frames * 95 / 100) << "the camera lost the bike";
}

}  // namespace
}  // namespace pm::game
