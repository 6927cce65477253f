/*
 * Registers the menu settings on a fresh Settings object and checks them against the documented
 * table filed under "menu".
 */
#include <gtest/gtest.h>

#include "engine/platform/Settings.h"
#include "game/menus/MainMenu.h"
#include "tests/support/SettingsDocs.h"

namespace pm::game {
namespace {

TEST(MenuSettingsDocs, TheMenuTableListsExactlyTheRegisteredKeysWithTheirDefaults) {
    Settings settings;
    RegisterMenuSettings(settings);
    EXPECT_TRUE(testing::DocumentedTableMatches(settings, "menu"));
}

}  // namespace
}  // namespace pm::game
