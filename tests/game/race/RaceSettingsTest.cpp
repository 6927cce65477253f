/*
 * Registers the race settings on a fresh Settings object, compares them with the documented table,
 * then overrides them with good and bad values to check the defaults, the accepted range and the
 * error text.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/Settings.h"
#include "game/race/RaceAutopilot.h"
#include "tests/support/SettingsDocs.h"

namespace pm::game {
namespace {

TEST(RaceSettingsDocs, TheRaceTableListsExactlyTheRegisteredKeysWithTheirDefaults) {
    Settings settings;
    RegisterRaceSettings(settings);
    EXPECT_TRUE(testing::DocumentedTableMatches(settings, "race"));
}

TEST(RaceSettings, TheAutopilotIsOffAtTheBestSkillUnlessSetAndBadValuesAreRefusedByName) {
    Settings settings;
    RegisterRaceSettings(settings);
    EXPECT_FALSE(settings.GetBool(kAutopilotKey));
    EXPECT_EQ(settings.GetFloat(kAutopilotSkillKey), 1.0);
    settings.ApplyOverrides({"race.autopilot=true", "race.autopilot_skill=0.25"});
    EXPECT_TRUE(settings.GetBool(kAutopilotKey));
    EXPECT_EQ(settings.GetFloat(kAutopilotSkillKey), 0.25);

    // Both sides of the range from 0 to 1 are tried, and nan, for which every less-than or
    // greater-than test against a bound is false.
    for (const char* bad : {"race.autopilot_skill=1.5", "race.autopilot_skill=-0.1", "race.autopilot_skill=nan",
                            "race.autopilot=yes"}) {
        try {
            settings.ApplyOverrides({bad});
            ADD_FAILURE() << "accepted " << bad;
        } catch (const SettingsError& e) {
            // For race.autopilot=yes the key is race.autopilot, cut at the equals sign.
            const std::string key = std::string(bad).substr(0, std::string(bad).find('='));
            EXPECT_NE(std::string(e.what()).find(key), std::string::npos) << e.what();
        }
    }
    // A refused override leaves the last accepted value in place.
    EXPECT_EQ(settings.GetFloat(kAutopilotSkillKey), 0.25);
}

}  // namespace
}  // namespace pm::game
