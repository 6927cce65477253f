// The computer riders' field of level 1 against a good rider on the first garage bike: the level
// must be winnable, even when every rider of the field draws the top of its speed range.
#include "game/scenes/RaceRiderField.h"

#include <gtest/gtest.h>

#include "tests/game/race/LevelTrackRig.h"

namespace pm::game {
namespace {

using testing::LevelTrackRig;

TEST(RaceFieldTest, AGoodRiderOnTheFirstBikeWinsLevelOne) {
    LevelTrackRig rig(tracks::TrackMode::Dirt, 1);
    const LevelField field = LevelFieldOf(1);
    bike::BikeSettings first;  // the first garage bike's handling
    first.maxTurn = 1.1f;
    first.LimitForwardSpeed = 180;
    auto& good = *rig.AddRider(0, {.maximumSpeed = 180, .skill = 1.0f, .bike = first, .seed = 1})
                      .GetComponent<vehicle::ComputerDriver>();
    std::vector<vehicle::ComputerDriver*> others;
    for (int slot = 1; slot <= 5; ++slot)
        others.push_back(rig.AddRider(slot, {.maximumSpeed = field.maximumSpeed,
                                             .skill = field.skill + 0.02f * static_cast<float>(slot - 3),
                                             .seed = static_cast<std::uint64_t>(slot + 1)})
                             .GetComponent<vehicle::ComputerDriver>());
    const int laps = tracks::LevelLaps(1);
    for (int i = 0; i < 600 * LevelTrackRig::kStepsPerSecond && good.lap < laps; ++i) rig.Step();
    ASSERT_GE(good.lap, laps) << "the good rider never finished";
    for (const auto* other : others) EXPECT_LT(other->lap, laps) << other->GetObject().Name() << " beat the good rider";
}

}  // namespace
}  // namespace pm::game
