/*
 * Lays a generated level track into a small engine so that tests can ride it without loading the
 * race scene. The constructor builds the road, terrain and waypoint path in one scene build;
 * AddRider then puts computer riders on the grid, steering along that same path. Step moves the
 * clock and the engine together, so time passes only when a test asks for it. The rig owns the
 * engine and the systems on it, and shuts the engine down before they are destroyed.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/tracks/TrackGenerator.h"
#include "game/tracks/TrackLevels.h"
#include "packages/bike/BikeModel.h"
#include "packages/vehicle/ComputerDriver.h"
#include "packages/vehicle/NavigationAgent.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/WaypointContainer.h"

namespace pm::game::testing {

// A level's generated track in a physics world, as the race scene lays it: the road and the terrain
// as colliders, the computer riders' waypoint path, and riders added on its grid slots. The clock
// runs a physics step per frame.
class LevelTrackRig {
public:
    // The rate given to the step clock; a test turns seconds into Step calls with it, so 2 seconds
    // are 240 calls.
    static constexpr int kStepsPerSecond = 120;

    // The track is generated before the body runs, so the build below can read its meshes, heights
    // and waypoints straight from the member.
    LevelTrackRig(tracks::TrackMode mode, int level) : track(tracks::GenerateTrack(tracks::LevelTrackParams(mode, level))) {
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
            // The engine's object owns the container; path only points at it, and each rider added
            // later is given this pointer.
            path = &engine.CreateObject("Waypoints").AddComponent<vehicle::WaypointContainer>(
                vehicle::WaypointPath("waypoints", std::move(points), std::move(widths)));
        });
    }
    // Runs while the clock, physics and track members still exist, since members are destroyed
    // after this body.
    ~LevelTrackRig() { engine.Shutdown(); }

    struct Rider {
        float maximumSpeed = 100;  // km/h
        float skill = 0.8f;
        bike::BikeSettings bike;
        std::uint64_t seed = 1;
        bool held = false;  // canControl off until released
    };
    // A computer rider on grid slot `slot` (0 to 5), in a scene build of its own.
    Object& AddRider(int slot, const Rider& setup) {
        // Filled inside the build callback and returned once BuildObjects is done, so the caller
        // gets a rider whose components are complete.
        Object* rider = nullptr;
        engine.BuildObjects([&] {
            const tracks::GridSlot& at = track.grid.at(static_cast<size_t>(slot));
            rider = &engine.CreateObject("Rider " + std::to_string(slot));
            rider->GetTransform().SetPosition(at.position);
            rider->GetTransform().SetEulerAngles({0, at.yawDegrees, 0});
            bike::AddBikeBody(*rider, setup.bike);
            rider->AddComponent<vehicle::VehicleController>(setup.bike).canControl = !setup.held;
            auto& driver = rider->AddComponent<vehicle::ComputerDriver>();
            driver.waypointsContainer = path;
            driver.maximumSpeed = setup.maximumSpeed;
            driver.skill = setup.skill;
            driver.randomSeed = setup.seed;
            rider->AddComponent<vehicle::NavigationAgent>().container = path;
        });
        return *rider;
    }
    void Step() {
        clock.Step();
        engine.Frame();
    }

    // The order of these members matters: the engine is constructed from the clock and physics
    // from the engine.
    StepClock clock{kStepsPerSecond};
    Engine engine{clock};
    PhysicsSystem physics{engine};
    const tracks::Track track;
    vehicle::WaypointContainer* path = nullptr;
};

}  // namespace pm::game::testing
