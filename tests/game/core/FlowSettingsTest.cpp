/*
 * Checks the setting that picks which menu the game opens first. Each case registers the flow
 * settings on a new Settings object, applies overrides as "key=value" text and asks FirstMenuScene
 * for the scene name. Registration has to come first, as it supplies the key and its default. The
 * documented table is compared with the same registration, so a new key or default needs its entry
 * there too.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Settings.h"
#include "game/core/GameFlow.h"
#include "tests/support/SettingsDocs.h"

namespace pm::game {
namespace {

TEST(FlowSettingsDocs, TheFlowTableListsExactlyTheRegisteredKeysWithTheirDefaults) {
    Settings settings;
    RegisterFlowSettings(settings);
    EXPECT_TRUE(testing::DocumentedTableMatches(settings, "flow"));
}

TEST(FlowSettings, TheBootOpensTheMenuOfTheChosenFlowAndRefusesOthersByName) {
    struct Case {
        std::vector<std::string> overrides;
        const char* menu;
    };
    // No override and "main" lead to the same scene, so "main" behaves as the default.
    const Case cases[] = {{{}, "0_MainMenu"}, {{"game.flow=main"}, "0_MainMenu"}, {{"game.flow=2d"}, "menu"}};
    for (const Case& c : cases) {
        Settings settings;
        RegisterFlowSettings(settings);
        settings.ApplyOverrides(c.overrides);
        EXPECT_EQ(FirstMenuScene(settings), c.menu);
    }
    // Values are matched exactly: "2D" is refused although "2d" is accepted, and an empty value
    // does not fall back to the default.
    for (const char* bad : {"game.flow=3d", "game.flow=2D", "game.flow="}) {
        Settings settings;
        RegisterFlowSettings(settings);
        try {
            settings.ApplyOverrides({bad});
            ADD_FAILURE() << bad << " was taken";
        } catch (const SettingsError& e) {
            EXPECT_NE(std::string(e.what()).find("game.flow"), std::string::npos) << e.what();
        }
        EXPECT_EQ(FirstMenuScene(settings), "0_MainMenu") << "nothing of a refused value is taken";
    }
}

}  // namespace
}  // namespace pm::game
