#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"

#include "tests/packages/vehicle/RaceRig.h"

namespace pm::vehicle {
namespace {

using testing::RaceRig;

TEST(ComputerRiders, FiveFinishThreeLapsUnaidedNoneStuckLapTimesClose) {
    constexpr int kRiders = 5, kLaps = 3;
    constexpr double kStep = 1.0 / RaceRig::kStepsPerSecond;
    RaceRig rig;
    for (int slot = 0; slot < kRiders; ++slot) rig.AddRider(slot, 2024);
    std::vector<std::vector<double>> lapEnds(kRiders);
    std::vector<double> stuckFor(kRiders, 0), longestStuck(kRiders, 0);
    const auto finished = [&] {
        return std::all_of(lapEnds.begin(), lapEnds.end(), [](const auto& laps) { return laps.size() >= kLaps; });
    };
    while (!finished() && rig.Seconds() < 200) {
        rig.Steps(1);
        for (int i = 0; i < kRiders; ++i) {
            const ComputerDriver& driver = rig.Driver(i);
            while (static_cast<int>(lapEnds[i].size()) < driver.lap) lapEnds[i].push_back(rig.Seconds());
            // Stuck: slow or fallen once it rides, whatever the reason.
            const bool riding = driver.Brain() && driver.Brain()->ReactionLeft() == 0 && lapEnds[i].size() < kLaps;
            const bool stuck = rig.Controller(i).speed < 7.0f || rig.Controller(i).Bike().State().fallen;
            stuckFor[i] = riding && stuck ? stuckFor[i] + kStep : 0;
            longestStuck[i] = std::max(longestStuck[i], stuckFor[i]);
        }
    }
    ASSERT_TRUE(finished()) << "after " << rig.Seconds() << " s";
    // Each rider's lap time: the mean of its laps after the first, which starts from the grid.
    std::vector<double> lapTimes;
    for (int i = 0; i < kRiders; ++i) {
        SCOPED_TRACE(::testing::Message() << "rider " << i);
        EXPECT_LE(longestStuck[i], 3.0);
        // Three laps from the grid, each waypoint of them passed.
        EXPECT_GE(rig.Driver(i).waypointsPassed, kLaps * static_cast<int>(rig.container->Path().WaypointCount()));
        lapTimes.push_back((lapEnds[i][kLaps - 1] - lapEnds[i][0]) / (kLaps - 1));
    }
    // At equal settings only their lines, reactions and the traffic tell them apart.
    const auto [fastest, slowest] = std::minmax_element(lapTimes.begin(), lapTimes.end());
    EXPECT_LT(*slowest / *fastest, 1.05) << "lap times from " << *fastest << " s to " << *slowest << " s";
}

TEST(ComputerRiders, SameSeedSameWorldAnotherSeedAnother) {
    // The world's checksum every 10 s of a race of six riders.
    const auto run = [](std::uint64_t seed, int seconds) {
        RaceRig rig;
        for (int slot = 0; slot < 6; ++slot) rig.AddRider(slot, seed);
        std::vector<std::uint64_t> checksums;
        for (int s = 10; s <= seconds; s += 10) {
            rig.Steps(10 * RaceRig::kStepsPerSecond);
            checksums.push_back(rig.Checksum());
        }
        // They rode: a standing field would give the same checksum for any seed.
        const ComputerDriver& leader = rig.Driver(0);
        EXPECT_GT(static_cast<float>(leader.lap) * rig.container->Path().Length() + leader.Brain()->Distance(), 150.0f);
        return checksums;
    };
    const std::vector<std::uint64_t> first = run(7, 60);
    EXPECT_EQ(run(7, 60), first);
    EXPECT_NE(run(8, 10).front(), first.front());
}

TEST(ComputerRiders, QueriesBetweenStepsLeaveTheRaceAsItWas) {
    // Every kind of query asked of the world between steps (what debug views, cameras and game code
    // do), some while a new prop waits to join and is then moved before the step takes it: the race
    // rides to the same checksums as one that asks nothing.
    const auto run = [](bool query) {
        RaceRig rig;
        for (int slot = 0; slot < 6; ++slot) rig.AddRider(slot, 7);
        PhysicsWorld& world = rig.physics.ActiveWorld();
        std::vector<std::uint64_t> checksums;
        for (int frame = 1; frame <= 12 * RaceRig::kStepsPerSecond; ++frame) {
            Object* prop = nullptr;
            if (frame % 240 == 0) {
                const Rigidbody& leader = rig.Body(0);
                prop = &rig.engine.CreateObject("Prop");
                prop->GetTransform().SetPosition(leader.Position() + glm::vec3(0, 2.5f, 0));
                prop->AddComponent<BoxCollider>(glm::vec3(0.5f));
            }
            if (query) {
                for (size_t i = 0; i < rig.riders.size(); ++i) {
                    const glm::vec3 at = rig.Body(i).Position();
                    RaycastHit hit;
                    world.Raycast(at + glm::vec3(0, 2, 0), {0, -1, 0}, 10, hit);
                    world.RaycastAll(at + glm::vec3(0, 2, 0), rig.Body(i).Velocity() + glm::vec3(0, -1, 0), 30);
                    world.SphereCast(at + glm::vec3(0, 3, 0), 0.6f, {0, -1, 0}, 10, hit);
                    world.Overlap(CastShape::Box(glm::vec3(2)), at, glm::quat(1, 0, 0, 0));
                }
                world.DebugLines();
            }
            if (prop) prop->GetTransform().SetPosition(prop->GetTransform().Position() + glm::vec3(0, 0.5f, 0));
            rig.Steps(1);
            if (frame % 120 == 0) checksums.push_back(rig.Checksum());
        }
        return checksums;
    };
    EXPECT_EQ(run(true), run(false));
}

}  // namespace
}  // namespace pm::vehicle
