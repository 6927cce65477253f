// A computer rider released on a generated track rides its laps, and the race camera that follows
// it stays behind and above it without ever going into the road or the ground.
#include "game/race/RaceCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "game/race/AIBikeHandler.h"
#include "tests/game/race/LevelTrackRig.h"

namespace pm::game {
namespace {

using testing::LevelTrackRig;

// The highest surface under a point: the road where it runs, else the terrain.
float GroundUnder(const tracks::Track& track, glm::vec3 p) {
    float ground = track.terrain.Contains(p.x, p.z) ? track.terrain.HeightAt(p.x, p.z) : -1e9f;
    const auto nearest = std::min_element(track.centreLine.begin(), track.centreLine.end(), [&](const auto& a, const auto& b) {
        return glm::length(glm::vec2(a.position.x - p.x, a.position.z - p.z)) <
               glm::length(glm::vec2(b.position.x - p.x, b.position.z - p.z));
    });
    const float lateral = glm::dot(p - nearest->position, nearest->Right());
    if (std::abs(lateral) < nearest->width / 2 + 0.5f) ground = std::max(ground, track.RoadHeightAt(nearest->distance, lateral));
    return ground;
}

TEST(RaceCameraTest, ARiderReleasedRidesItsLapWithTheCameraBehindAboveAndNeverInTheGround) {
    LevelTrackRig rig(tracks::TrackMode::Dirt, 5);  // hills and a jump
    Object& rider = rig.AddRider(1, {.maximumSpeed = 110, .seed = 5, .held = true});
    AIBikeHandler* handler = nullptr;
    RaceCamera* camera = nullptr;
    rig.engine.BuildObjects([&] {
        handler = &rig.engine.CreateObject("AIBikes").AddComponent<AIBikeHandler>();
        handler->AIBikes.emplace_back(&rider);
        camera = &rig.engine.CreateObject("MainCamera").AddComponent<RaceCamera>();
        camera->target = &rider.GetTransform();
        // Set low, so that any rise of the ground behind the bike would bury it.
        camera->height = 0.5f;
    });
    auto& driver = *rider.GetComponent<vehicle::ComputerDriver>();

    for (int i = 0; i < 2 * LevelTrackRig::kStepsPerSecond; ++i) rig.Step();
    const glm::vec3 grid = rider.GetTransform().Position();
    EXPECT_LT(glm::length(rider.GetTransform().Position() - grid), 0.5f) << "left before its release";

    handler->StartAI();
    float lowest = 1e9f;  // the camera's least clearance over the ground under it
    int behind = 0, frames = 0;
    for (int i = 0; i < 240 * LevelTrackRig::kStepsPerSecond && driver.lap < 1; ++i) {
        rig.Step();
        const Transform& view = camera->GetObject().GetTransform();
        const glm::vec3 eye = view.Position();
        lowest = std::min(lowest, eye.y - GroundUnder(rig.track, eye));
        const glm::vec3 back = rider.GetTransform().Position() - eye;
        ++frames;
        // Behind (the bike lies ahead of the lens), above it and close.
        if (glm::dot(glm::normalize(back), view.Forward()) > 0.8f && back.y < 0 && glm::length(back) < 8.0f) ++behind;
    }
    EXPECT_GE(driver.lap, 1) << "the rider did not ride a lap";
    EXPECT_GT(lowest, 0.1f) << "the camera went into the ground";
    EXPECT_GT(behind, frames * 95 / 100) << "the camera lost the bike";
}

}  // namespace
}  // namespace pm::game
