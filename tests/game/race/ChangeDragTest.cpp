// The player's bike meets air drag only while it is in the air.
#include "game/race/ChangeDrag.h"

#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "packages/bike/BikePhysics.h"
#include "tests/packages/vehicle/RaceRig.h"

namespace pm::game {
namespace {

TEST(ChangeDragTest, DragOnlyWhileAirborne) {
    vehicle::testing::RaceRig rig;
    Object* bike = nullptr;
    rig.engine.BuildObjects([&] {
        const auto& grid = pm::testing::GetTestTrack().grid.at(0);
        bike = &rig.engine.CreateObject("Player");
        bike->GetTransform().SetPosition(grid.position + glm::vec3(0, 4, 0));  // dropped onto the road
        bike->GetTransform().SetRotation(glm::quatLookAtLH(glm::normalize(grid.forward), glm::vec3(0, 1, 0)));
        bike::AddBikeBody(*bike, {});
        bike->AddComponent<bike::BikePhysics>();
        bike->AddComponent<ChangeDrag>();
    });
    auto& physics = *bike->GetComponent<bike::BikePhysics>();
    auto& body = *bike->GetComponent<Rigidbody>();
    rig.Steps(6);
    ASSERT_FALSE(physics.grounded);
    EXPECT_FLOAT_EQ(body.Drag(), 0.4f);
    for (int i = 0; i < 3 * vehicle::testing::RaceRig::kStepsPerSecond && !physics.grounded; ++i) rig.Steps(1);
    ASSERT_TRUE(physics.grounded) << "the bike never landed";
    rig.Steps(1);
    EXPECT_FLOAT_EQ(body.Drag(), 0.0f);

    // The finish takes the bike from its rider and brakes it with a drag of its own, which stays.
    physics.activeControl = false;
    body.SetDrag(8);
    rig.Steps(2);
    EXPECT_FLOAT_EQ(body.Drag(), 8.0f);
}

}  // namespace
}  // namespace pm::game
