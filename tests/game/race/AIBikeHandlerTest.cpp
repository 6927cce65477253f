// The computer riders stand at the start until the handler releases them, and stand again when held.
#include "game/race/AIBikeHandler.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "tests/packages/vehicle/RaceRig.h"

namespace pm::game {
namespace {

using vehicle::testing::RaceRig;

TEST(AIBikeHandlerTest, StartAIReleasesEveryRiderAndStopAIHoldsThem) {
    RaceRig rig;
    AIBikeHandler* handler = nullptr;
    rig.engine.BuildObjects([&] {
        handler = &rig.engine.CreateObject("AI Bikes").AddComponent<AIBikeHandler>();
        // Slots count from 1, while the rig's Body and Controller below count the same riders from
        // 0.
        for (int slot = 1; slot <= 3; ++slot) {
            Object& rider = rig.AddRider(slot, 7);
            // Takes control away before the first step, since the handler is expected to give it
            // back only in StartAI.
            rider.GetComponent<vehicle::VehicleController>()->canControl = false;
            handler->AIBikes.emplace_back(&rider);
        }
    });
    // The handler has to be reachable through Static as soon as it is built, without a step in
    // between.
    ASSERT_EQ(AIBikeHandler::Static, handler);
    auto travelled = [&](size_t i, glm::vec3 from) { return glm::length(rig.Body(i).Position() - from); };
    std::vector<glm::vec3> start;
    for (size_t i = 0; i < 3; ++i) start.push_back(rig.Body(i).Position());

    // Two seconds held: the half metre allowed covers a bike settling on the road, not one that
    // drives.
    rig.Steps(2 * RaceRig::kStepsPerSecond);
    for (size_t i = 0; i < 3; ++i) EXPECT_LT(travelled(i, start[i]), 0.5f) << "rider " << i << " left early";

    handler->StartAI();
    rig.Steps(4 * RaceRig::kStepsPerSecond);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(rig.Controller(i).canControl);
        EXPECT_GT(travelled(i, start[i]), 10.0f) << "rider " << i << " did not ride";
    }

    // Held again, a rider drives no more: it only loses speed.
    std::vector<float> released;
    // Taken just before the hold, because each rider is compared with its own speed and not with a
    // common limit.
    for (size_t i = 0; i < 3; ++i) released.push_back(rig.Controller(i).speed);
    handler->StopAI();
    rig.Steps(RaceRig::kStepsPerSecond);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(rig.Controller(i).canControl);
        // A loss of more than 1 is asked for, so a rider that merely stops gaining speed does not
        // pass.
        EXPECT_LT(rig.Controller(i).speed, released[i] - 1.0f) << "rider " << i;
    }
}

}  // namespace
}  // namespace pm::game
