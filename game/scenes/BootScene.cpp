#include "game/scenes/BootScene.h"

#include "engine/object/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "game/ads/ConsentController.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/core/QualitySetting.h"

namespace pm::game {

void ApplyAdSettings(MobAdsNetwork& network, const Settings& settings) {
    network.PackageName = settings.GetString("ads.package_name");
    network.TestMode = settings.GetBool("ads.test_mode");
    network.PlexaIdAndroid = settings.GetString("ads.secondary.game_id");
    network.RewardedPlacementId = settings.GetString("ads.secondary.rewarded_placement");
    network.InterstitialPlacementId = settings.GetString("ads.secondary.interstitial_placement");
    network.bannerType = settings.GetString("ads.banner.type") == "smart_banner" ? AdSizes::SmartBanner : AdSizes::Banner;
    network.bannerPosition = static_cast<int>(settings.GetInt("ads.banner.position"));
    network.customBannerPosition = static_cast<int>(settings.GetInt("ads.banner.custom_position"));
    network.Corvane_Banner = settings.GetString("ads.primary.banner_unit");
    network.Corvane_Custom_Banner = settings.GetString("ads.primary.custom_banner_unit");
    network.Corvane_Interstitial1 = settings.GetString("ads.primary.interstitial_unit");
    network.Corvane_Rewarded = settings.GetString("ads.primary.rewarded_unit");
    network.CorvaneAppOpen = settings.GetString("ads.primary.app_open_unit");
    network.AppOpenRequired = settings.GetBool("ads.app_open_on_resume");
}

void BuildBoot(Engine& engine) {
    Object& ads = engine.CreateObject("MobAdsNetwork");
    auto& consent = ads.AddComponent<ConsentController>();
    auto& network = ads.AddComponent<MobAdsNetwork>();
    network.consentController = &consent;
    if (const Settings* settings = engine.Service<Settings>())
        ApplyAdSettings(network, *settings);
    else
        Log::Error("Boot: the engine provides no Settings; the ad orchestrator keeps its built-in ids");

    engine.CreateObject("QualitySetting").AddComponent<QualitySetting>();
}

}  // namespace pm::game
