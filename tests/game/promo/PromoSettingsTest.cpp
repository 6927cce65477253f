/*
 * Registers the promo settings in a fresh Settings object and compares their keys and defaults
 * with the documentation's "promo" table.
 */
#include <gtest/gtest.h>

#include "engine/platform/Settings.h"
#include "game/promo/PromoSettings.h"
#include "tests/support/SettingsDocs.h"

namespace pm::game {
namespace {

TEST(PromoSettingsDocs, ThePromoTableListsExactlyTheRegisteredKeysWithTheirDefaults) {
    Settings settings;
    RegisterPromoSettings(settings);
    EXPECT_TRUE(testing::DocumentedTableMatches(settings, "promo"));
}

}  // namespace
}  // namespace pm::game
