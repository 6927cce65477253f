#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameHost.h"
#include "engine/platform/Settings.h"
#include "game/world/GameServices.h"
#include "packages/ads/AdSimulation.h"
#include "tests/support/SettingsDocs.h"
#include "tests/support/TempDir.h"

namespace pm::game {
namespace {

TEST(GameSettingsDocs, TheAdsTableListsExactlyTheRegisteredKeysWithTheirDefaults) {
    Settings settings;
    RegisterAdSettings(settings);
    EXPECT_TRUE(testing::DocumentedTableMatches(settings, "ads"));
}

TEST(GameSettings, TheSimulationTakesEveryAdKnobFromTheSettings) {
    Settings settings;
    RegisterEngineSettings(settings);
    RegisterGameSettings(settings);
    settings.ApplyOverrides({"ads.sim.seed=77", "ads.sim.rewarded.reward_after_s=4.5", "ads.sim.app_open.fill_rate=0.25",
                             "ads.sim.secondary_interstitial.closable_after_s=2", "consent.region=other",
                             "ads.secondary.rewarded_placement=Rewarded_iOS", "consent.update_error=Offline"});
    const ads::AdSimulation sim = AdSimulationFrom(settings);
    EXPECT_EQ(sim.seed, 77u);
    EXPECT_EQ(sim.Primary(ads::AdFormat::Rewarded).rewardAfterS, 4.5);
    EXPECT_EQ(sim.Primary(ads::AdFormat::AppOpen).fillRate, 0.25);
    EXPECT_EQ(sim.secondaryInterstitial.closableAfterS, 2.0);
    EXPECT_EQ(sim.consentRegion, ads::ConsentRegion::Other);
    EXPECT_EQ(sim.consentUpdateError, "Offline");
    EXPECT_EQ(sim.secondaryPlacements.at("Rewarded_iOS"), ads::AdFormat::Rewarded);
    EXPECT_FALSE(sim.secondaryPlacements.contains("Rewarded_Android"));
    EXPECT_EQ(sim.Problem(), std::nullopt);
    // Values outside what the simulation takes never get that far.
    EXPECT_THROW(settings.ApplyOverrides({"ads.sim.banner.fill_rate=1.5"}), SettingsError);
    EXPECT_THROW(settings.ApplyOverrides({"consent.region=mars"}), SettingsError);
}

// The whole game played from the first-start boot script; its analytics log then holds one
// session, opened and closed, every line whole JSON.
TEST(BootScriptRun, TheAnalyticsLogHoldsOneWholeSessionAfterAScriptedRun) {
    pm::testing::TempDir folder;
    app::LaunchOptions options;
    options.headless = true;
    options.script = std::filesystem::path(PM_SOURCE_DIR) / "tests/app/scripts/boot_consent_first_start.pms";
    options.dataDir = folder.Path();
    options.settings = {"device.memory_mb=4096", "log.stderr=false"};
    ASSERT_EQ(app::RunGame(options), app::kExitOk);

    std::ifstream in(folder / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        ASSERT_TRUE(nlohmann::json::accept(line)) << line;
        lines.push_back(nlohmann::json::parse(line));
    }
    // The script quits in the main menu, which reports the quit before the session ends.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["kind"], "session_start");
    EXPECT_EQ(lines[1]["kind"], "design");
    EXPECT_EQ(lines[1]["event_id"], "MainMenu:QuitGame:1");
    EXPECT_EQ(lines[2]["kind"], "session_end");
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["session"], lines[0]["session"]);
        EXPECT_EQ(lines[i]["seq"], static_cast<int>(i));
    }
    // The session ends when the script quits, after its waits of real time.
    EXPECT_GT(lines[2]["time_us"].get<int64_t>(), 7'000'000);
}

}  // namespace
}  // namespace pm::game
