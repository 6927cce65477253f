#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "packages/bike/BikeModel.h"
#include "packages/vehicle/ComputerDriver.h"
#include "packages/vehicle/NavigationAgent.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/WaypointContainer.h"
#include "tests/support/TestTrack.h"

namespace pm::vehicle::testing {

// One rider's own random stream from the race's seed (splitmix64), so that adding a rider shifts no
// other's.
inline std::uint64_t RiderSeed(std::uint64_t raceSeed, int slot) {
    std::uint64_t z = raceSeed + 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(slot + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

struct RiderSetup {
    float maximumSpeed = 100;  // km/h
    float skill = 0.8f;
    bike::BikeSettings bike;
};

// A race on the shared test track in a physics world: the road as a triangle mesh of dirt, its
// centre line as the riders' waypoint path, and computer riders on the grid slots, each a bike body
// with a vehicle controller, a computer driver and a navigation agent in a child. The clock runs at
// the physics rate: a frame is one fixed step, now and then none (the step's microseconds do not
// divide evenly).
class RaceRig {
public:
    static constexpr int kStepsPerSecond = 120;
    static constexpr float kDirt = 1.0f;

    RaceRig() {
        const pm::testing::TestTrack& track = pm::testing::GetTestTrack();
        const pm::testing::RoadMesh mesh = track.BuildRoadMesh();
        Object& road = engine.CreateObject("Road");
        auto& collider = road.AddComponent<TriangleMeshCollider>();
        collider.SetMesh(mesh.positions, mesh.indices, mesh.normals);
        auto dirt = std::make_shared<PhysicsMaterial>();
        dirt->name = "Dirt";
        dirt->friction = kDirt;
        collider.SetMaterial(dirt);
        Object& path = engine.CreateObject("Waypoints");
        container = &path.AddComponent<WaypointContainer>(WaypointPath("test track", track.centreLine, track.roadWidth));
    }

    // A computer rider on grid slot `slot` (0 to 5).
    Object& AddRider(int slot, std::uint64_t raceSeed, const RiderSetup& setup = {}) {
        const pm::testing::TrackMark& mark = pm::testing::GetTestTrack().grid.at(slot);
        return AddRiderAt("rider " + std::to_string(slot), mark.position, mark.forward, RiderSeed(raceSeed, slot), setup);
    }
    Object& AddRiderAt(const std::string& name, glm::vec3 position, glm::vec3 forward, std::uint64_t seed,
                       const RiderSetup& setup = {}) {
        Object& rider = engine.CreateObject(name);
        rider.GetTransform().SetPosition(position);
        rider.GetTransform().SetRotation(glm::quatLookAtLH(glm::normalize(forward), glm::vec3(0, 1, 0)));
        bike::AddBikeBody(rider, setup.bike);
        rider.AddComponent<VehicleController>(setup.bike);
        auto& driver = rider.AddComponent<ComputerDriver>();
        driver.waypointsContainer = container;
        driver.maximumSpeed = setup.maximumSpeed;
        driver.skill = setup.skill;
        driver.grip = kDirt;
        driver.randomSeed = seed;
        engine.CreateObject("Agent", &rider.GetTransform()).AddComponent<NavigationAgent>();
        riders.push_back({&rider, rider.GetComponent<VehicleController>(), &driver, rider.GetComponent<Rigidbody>()});
        return rider;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Step();
            engine.Frame();
        }
    }
    double Seconds() const { return engine.GetTime().GameTime(); }

    VehicleController& Controller(size_t i) { return *riders[i].controller; }
    ComputerDriver& Driver(size_t i) { return *riders[i].driver; }
    Rigidbody& Body(size_t i) { return *riders[i].body; }
    std::uint64_t Checksum() { return physics.ActiveWorld().Checksum(); }

    StepClock clock{kStepsPerSecond};
    Engine engine{clock};
    PhysicsSystem physics{engine};
    WaypointContainer* container = nullptr;
    struct Rider {
        Object* object;
        VehicleController* controller;
        ComputerDriver* driver;
        Rigidbody* body;
    };
    std::vector<Rider> riders;
};

}  // namespace pm::vehicle::testing
