// The computer riders' field of level 1 against a good rider on the first garage bike: the level
// must be winnable, even when every rider of the field draws the top of its speed range; and the
// fields' table itself.
#include "game/scenes/RaceRiderField.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/game/race/LevelTrackRig.h"

namespace pm::game {
namespace {

using testing::LevelTrackRig;

// A good rider, not the best: at full skill a rider runs wide in the fast bends.
TEST(RaceFieldTest, AGoodRiderOnTheFirstBikeWinsLevelOne) {
    LevelTrackRig rig(tracks::TrackMode::Dirt, 1);
    const LevelField field = LevelFieldOf(tracks::TrackMode::Dirt, 1);
    bike::BikeSettings first;  // the first garage bike's handling
    first.maxTurn = 1.1f;
    first.LimitForwardSpeed = 180;
    auto& good = *rig.AddRider(0, {.maximumSpeed = 180, .skill = 0.8f, .bike = first, .seed = 1})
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

TEST(RaceFieldTest, EveryLevelOfEachModeHasAFieldAndNoOtherDoes) {
    for (const tracks::TrackMode mode : {tracks::TrackMode::Dirt, tracks::TrackMode::Snow}) {
        for (int level = 1; level <= tracks::kLevelCount; ++level) {
            const LevelField field = LevelFieldOf(mode, level);
            EXPECT_LE(field.minimumSpeed, field.maximumSpeed) << level;
            EXPECT_GE(field.skill - 0.04f, 0.0f) << level;  // the field's spread stays in 0..1
            EXPECT_LE(field.skill + 0.04f, 1.0f) << level;
        }
        EXPECT_THROW(LevelFieldOf(mode, 0), std::out_of_range);
        EXPECT_THROW(LevelFieldOf(mode, 13), std::out_of_range);
    }
}

}  // namespace
}  // namespace pm::game
