/*
 * Builds the first scene and copies ad and consent settings into the components that use them.
 * BuildBoot puts the consent controller and the ad network on one object, links the first into the
 * second, then fills the network from the Settings service. The ApplyAdSettings overloads only
 * assign fields, so a scene can call the one that suits the component it creates. The Settings
 * service must be registered before BuildBoot runs, because its pointer is dereferenced directly.
 */
#include "game/scenes/BootScene.h"

#include "engine/object/Engine.h"
#include "engine/platform/Settings.h"
#include "game/ads/AppOpenAdController.h"
#include "game/ads/ConsentController.h"
#include "game/ads/GDPRScript.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/core/GameFlow.h"
#include "game/core/QualitySetting.h"
#include "game/ui/Widgets.h"

namespace pm::game {

void ApplyAdSettings(MobAdsNetwork& network, const Settings& settings) {
    network.PackageName = settings.GetString("ads.package_name");
    network.TestMode = settings.GetBool("ads.test_mode");
    network.PlexaIdAndroid = settings.GetString("ads.secondary.game_id");
    network.RewardedPlacementId = settings.GetString("ads.secondary.rewarded_placement");
    network.InterstitialPlacementId = settings.GetString("ads.secondary.interstitial_placement");
    // Only the exact text "smart_banner" selects the smart banner; any other text, including a
    // different letter case, gives the standard one.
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

// This unit has its own key, separate from the app-open unit that the MobAdsNetwork overload
// reads.
void ApplyAdSettings(AppOpenAdController& controller, const Settings& settings) {
    controller._adUnitId = settings.GetString("ads.primary.app_open_controller_unit");
}

void ApplyAdSettings(GDPRScript& consent, const Settings& settings) {
    consent.testDeviceHashedId = settings.GetString("consent.test_device_id");
}

namespace {

// What the player sees while the ads and consent start: the menus' sky and hills, the title and a
// turning indicator (on real time, so it turns whatever the time scale).
void BuildBootScreen(Engine& engine) {
    namespace kit = uikit;
    Object& canvas = kit::MakeCanvas(engine, "BootScreen");
    kit::Backdrop(canvas);
    kit::Title(canvas, "Powder & Mud", {0, 170}, 150);
    kit::SpinningIndicator(canvas, {0, -100}, 130);
    kit::Label(canvas, "Caption", "Loading", {0, -215}, {900, 70}, 48, kit::colour::kText);
}

}  // namespace

void BuildBoot(Engine& engine) {
    Object& ads = engine.CreateObject("MobAdsNetwork");
    // The consent controller is added first so that its address is there to hand to the network
    // below.
    auto& consent = ads.AddComponent<ConsentController>();
    auto& network = ads.AddComponent<MobAdsNetwork>();
    network.consentController = &consent;
    ApplyAdSettings(network, *engine.Service<Settings>());
    // The menu to follow is worked out from the settings, not fixed here.
    network.menuScene = FirstMenuScene(*engine.Service<Settings>());

    engine.CreateObject("QualitySetting").AddComponent<QualitySetting>();
    BuildBootScreen(engine);
}

}  // namespace pm::game
