/*
 * Boots the game's ad orchestrator against simulated ad networks and checks what ends up on
 * screen, in the log, in the store and in the callbacks. Boot tests build an AdsWorld from setting
 * overrides, call Boot and run to a given real time; tests of a running game start from Booted and
 * go on from there. Related situations share a table, and a new world is built for each row, so no
 * ad, log line or stored value carries over to the next. Log lines are compared word for word, so
 * rewording a message in the game means changing it here too.
 */
#include "game/ads/MobAdsNetwork.h"

#include <gtest/gtest.h>

#include "game/scenes/GameScenes.h"
#include "packages/ads/Consent.h"
#include "tests/game/ads/AdsWorld.h"

namespace pm::game {
namespace {

using testing::AdsWorld;
using testing::Booted;
// Menu times are checked to within two of these, about 0.033 s, because the game acts on whole
// frames.
constexpr double kFrame = 1.0 / 60;

// Handed to the world as its store seed, so the boot starts as if an earlier run had already
// obtained consent.
void SeedObtained(Store& store) { store.SetInt(ads::ConsentService::kStatusKey, 3); }

// The orchestrator cannot go on without the networks: started without them, the game stops and says
// which one is missing.
TEST(MobAdsNetworkBoot, WithoutTheAdNetworksTheBootStopsNamingTheMissingOne) {
    // The block runs in a child process, so the aborted engine leaves nothing behind in the other
    // tests. Settings is the one service provided, which lets the boot get as far as looking for
    // the ad networks. The text is matched as a regular expression against the child's error
    // output.
    EXPECT_DEATH(
        {
            StepClock clock;
            Engine engine(clock, MakeSceneTable());
            Settings settings;
            RegisterEngineSettings(settings);
            RegisterGameSettings(settings);
            engine.Provide<Settings>(&settings);
            engine.LoadSceneNow("Boot");
        },
        "fatal: no pm::ads::PrimaryAds service is provided to the engine");
}

// Every way the consent step can end, and when the main menu then opens: 3 s + 2 s of real time
// after the ads start, or 1.5 s after the consent step when ads may not be requested.
TEST(MobAdsNetworkBoot, TheConsentStepDecidesWhetherAdsStartAndWhenTheMenuOpens) {
    // An empty consentKey means that the key must be absent from the store, which is not the same
    // as a stored 0.
    struct Case {
        const char* name;
        std::vector<std::string> settings;
        bool storedObtained;
        const char* answer;  // the form's button tapped at 1.5 s, or nullptr
        bool formShown;
        double menuAt;
        std::optional<int> consentKey;
        bool adsStart;
        std::vector<std::string> errors;
    };
    // In menuAt the first number is when the ads start, or when the consent step ends without ads,
    // and the second is the wait from there. An answer at 1.5 s gives 1.5 + 5 = 6.5 s, while a
    // form error at 1.0 s gives 1.0 + 1.5 = 2.5 s. Consent stored earlier lets the ads start at 0,
    // before the update has failed, so that menu opens at 5 s although the error is still logged.
    const Case cases[] = {
        {"outside the region", {"consent.region=other"}, false, nullptr, false, 0.5 + 5, std::nullopt, true, {}},
        {"required and given", {}, false, "Consent", true, 1.5 + 5, std::nullopt, true, {}},
        {"required and refused", {}, false, "Do not consent", true, 1.5 + 5, std::nullopt, true, {}},
        {"update error, obtained earlier", {"consent.update_error=Network is down"}, true, nullptr, false, 0 + 5, 0,
         true, {"Failed to gather consent with error: Network is down"}},
        {"update error, nothing stored", {"consent.update_error=Network is down"}, false, nullptr, false, 0.5 + 1.5, 0,
         false, {"Failed to gather consent with error: Network is down"}},
        {"form error", {"consent.form_error=Form is broken"}, false, nullptr, false, 1.0 + 1.5, 0, false,
         {"Failed to gather consent with error: Form is broken"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty std::function is written with its type so that both arms of the conditional
        // convert to one type; it leaves the store unseeded.
        AdsWorld world({c.settings, c.storedObtained ? SeedObtained : std::function<void(Store&)>{}});
        world.Boot();
        // A required form is up by now. The tap follows at this moment, which is why the answered
        // rows count from 1.5 s.
        world.RunUntil(1.5);
        EXPECT_EQ(world.Presenter().ConsentFormShown(), c.formShown);
        if (c.answer) EXPECT_TRUE(world.Tap(c.answer));
        // Well past the latest expected menu at 6.5 s, so a second load of the menu would be
        // recorded as well.
        world.RunUntil(10);

        ASSERT_EQ(world.menuLoadsAt.size(), 1u);
        EXPECT_NEAR(world.menuLoadsAt[0], c.menuAt, 2 * kFrame);
        EXPECT_EQ(world.engine.ActiveScene().Name(), "0_MainMenu");
        EXPECT_EQ(world.capture.Errors(), c.errors);
        if (c.consentKey)
            EXPECT_EQ(world.store.Get("Consent"), std::optional<Store::Value>(*c.consentKey));
        else
            EXPECT_FALSE(world.store.Has("Consent"));
        EXPECT_EQ(world.Count("Hollet consent updated."), c.adsStart ? 1u : 0u);
        // One initialisation and one boot routine, even when consent allowed ads before the step.
        EXPECT_EQ(world.Count("PlexaAds OnInitializationComplete"), c.adsStart ? 1u : 0u);
        EXPECT_EQ(world.Count("Showing app open ad."), c.adsStart ? 1u : 0u);
        ASSERT_NE(MobAdsNetwork::instance, nullptr);
        EXPECT_EQ(world.Ads().initialized, c.adsStart);
    }
}

// game.flow=2d: the same waits lead to the 2D-camera flow's menu instead, with or without ads.
TEST(MobAdsNetworkBoot, TheChosenFlowDecidesWhichMenuTheBootOpens) {
    struct Case {
        const char* name;
        std::vector<std::string> settings;
        double menuAt;
    };
    // One row for each wait: 5.5 s with ads and 2.5 s without.
    const Case cases[] = {
        {"ads started", {"consent.region=other", "game.flow=2d"}, 0.5 + 5},
        {"no ads", {"consent.form_error=Broken", "game.flow=2d"}, 1.0 + 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld world({c.settings});
        // Stays at -1 if the scene never opens, which then fails the time check.
        double openedAt = -1;
        // Replaces the real menu with a single object, and must be set before the boot. The
        // builder runs when the scene is loaded, so it can note the time of opening.
        world.engine.MutableScenes().SetBuilder("menu", [&openedAt](Engine& e) {
            e.CreateObject("Menu");
            openedAt = e.GetTime().RealTime();
        });
        world.Boot();
        world.RunUntil(10);
        EXPECT_EQ(world.engine.ActiveScene().Name(), "menu");
        EXPECT_NEAR(openedAt, c.menuAt, 2 * kFrame);
        EXPECT_TRUE(world.menuLoadsAt.empty()) << "the main flow's menu never opens";
        EXPECT_EQ(world.Count("Boot: loading \"menu\""), 1u);
    }
}

// With a latency of 30 s the ad cannot have arrived when the boot wants to show it. The menu still
// opens at 0.5 + 5 = 5.5 s, so the boot neither waits longer for the ad nor cuts its waits short.
TEST(MobAdsNetworkBoot, AnAppOpenAdNotReadyAtBootIsLoggedAndTheMenuStillOpens) {
    AdsWorld world({{"consent.region=other", "ads.sim.app_open.latency_s=30"}});
    world.Boot();
    world.RunUntil(10);
    EXPECT_EQ(world.Count("App open ad is not ready yet."), 1u);
    EXPECT_EQ(world.Count("Showing app open ad."), 0u);
    ASSERT_EQ(world.menuLoadsAt.size(), 1u);
    EXPECT_NEAR(world.menuLoadsAt[0], 0.5 + 5, 2 * kFrame);
    // The orchestrator survived the load; nothing covers the menu.
    EXPECT_EQ(world.Ads().GetObject().GetScene().BuildIndex(), -1);
    EXPECT_EQ(world.OnScreen(), std::nullopt);
}

// The second component is added while the first one's boot is still under way, and two frames give
// it time to start. A single menu load by 10 s shows that it did not run a boot of its own.
TEST(MobAdsNetworkBoot, ASecondOrchestratorDestroysItselfAndTheFirstStaysTheInstance) {
    AdsWorld world({{"consent.region=other"}});
    world.Boot();
    MobAdsNetwork* first = MobAdsNetwork::instance;
    Object& again = world.engine.CreateObject("MobAdsNetwork");
    again.AddComponent<MobAdsNetwork>();
    world.Frames(2);
    EXPECT_EQ(MobAdsNetwork::instance, first);
    world.RunUntil(10);
    EXPECT_EQ(world.menuLoadsAt.size(), 1u);
}

TEST(MobAdsNetworkAds, AnInterstitialComesFromThePrimaryElseTheSecondaryElseALoadIsAsked) {
    struct Case {
        const char* name;
        std::vector<std::string> settings;
        const char* network;  // on screen after ShowInterstitial, "" for none
        std::vector<std::string> errors;
    };
    // A fill rate of 0 makes each primary load fail, and an unsupported secondary is never
    // initialised, so it refuses to load. In the last row the secondary's error comes first
    // because it is logged at the call, while the primary's load fails only after its latency. The
    // middle row logs the primary's error too: a new load is asked for even though the secondary
    // had an ad to show.
    const Case cases[] = {
        {"primary", {}, "Primary", {}},
        {"secondary", {"ads.sim.interstitial.fill_rate=0"}, "Secondary",
         {"interstitial ad1 failed to load an ad with error : code 2: No fill."}},
        {"neither",
         {"ads.sim.interstitial.fill_rate=0", "ads.sim.secondary_supported=false"},
         "",
         {"Secondary ads: Load(\"Interstitial_Android\") before initialisation; call Initialize first",
          "interstitial ad1 failed to load an ad with error : code 2: No fill."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Booted world(c.settings);
        world.Ads().ShowInterstitial();
        world.Run(1);
        EXPECT_EQ(world.OnScreenNetwork(), c.network);
        // Where the primary had none, a new one was asked for (and, with no fill, failed again).
        EXPECT_EQ(world.capture.Errors(), c.errors);
        // Each network logs its own line on opening. The names are wrapped in std::string because
        // comparing the bare pointers would compare addresses.
        EXPECT_EQ(world.Count("Interstitial opened."), std::string(c.network) == "Primary" ? 1u : 0u);
        EXPECT_EQ(world.Count("PlexaAds OnPlexaAdsShowStart"), std::string(c.network) == "Secondary" ? 1u : 0u);
    }
}

// The first check comes before any frame has run, so the failure callback must be called inside
// ShowRewardedAd. The load asked for there fails during the following second and must not call it
// again, so the count stays at 1.
TEST(MobAdsNetworkAds, ARewardedAdWithNoNetworkReadyFailsAtOnceAndAsksForANewOne) {
    Booted world({"ads.sim.rewarded.fill_rate=0", "ads.sim.secondary_supported=false"});
    int successes = 0, failures = 0;
    world.Ads().ShowRewardedAd([&] { ++successes; }, [&] { ++failures; });
    EXPECT_EQ(failures, 1);  // before ShowRewardedAd returned
    EXPECT_EQ(world.OnScreen(), std::nullopt);
    world.Run(1);
    EXPECT_EQ(world.Count("Rewarded ad failed to load an ad with error : code 2: No fill."), 1u);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures, 1);
}

TEST(MobAdsNetworkAds, TheRewardIsPaidOnlyWhenTheVideoIsWatchedToItsEnd) {
    struct Case {
        const char* name;
        std::vector<std::string> settings;
        const char* network;
        double watchSeconds;
        int successes;
    };
    const std::vector<std::string> secondary = {"ads.sim.rewarded.fill_rate=0"};
    // Watching for 15.5 s passes the point where the reward is earned, and 3 s does not, though
    // the ad can already be closed by then. An early close calls neither callback: successes and
    // failures both stay 0.
    const Case cases[] = {
        {"primary, watched", {}, "Primary", 15.5, 1},
        {"primary, closed early", {}, "Primary", 3, 0},
        {"secondary, watched", secondary, "Secondary", 15.5, 1},
        {"secondary, closed early", secondary, "Secondary", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Booted world(c.settings);
        int successes = 0, failures = 0;
        world.Ads().ShowRewardedAd([&] { ++successes; }, [&] { ++failures; });
        world.Frames(2);
        EXPECT_EQ(world.OnScreenNetwork(), c.network);
        world.Run(c.watchSeconds);
        EXPECT_TRUE(world.Tap("Close ad"));
        world.Run(1);
        EXPECT_EQ(successes, c.successes);
        EXPECT_EQ(failures, 0);
        EXPECT_FALSE(world.Ads().isAdRunning);
    }
}

// Ads are asked for from panels in quick succession: a request while an ad is on screen is ignored
// with a line, and the ad on screen ends with its own closed line and callbacks.
TEST(MobAdsNetworkAds, ARequestWhileAnAdIsOnScreenIsIgnoredAndTheAdOnScreenEndsAsItsOwn) {
    struct Case {
        const char* name;
        std::vector<std::string> settings;
        bool firstRewarded;   // the ad on screen: a rewarded video, else an interstitial
        bool secondRewarded;  // the request made while it shows
        const char* network;
        double watch;  // real seconds before "Close ad"
        const char* closedLine;
        const char* ignoredLine;
    };
    // Leaves the primary with neither format, so that both kinds of request go to the secondary.
    const std::vector<std::string> secondary = {"ads.sim.interstitial.fill_rate=0", "ads.sim.rewarded.fill_rate=0"};
    const char* interstitialIgnored = "Interstitial not shown: another full-screen ad is on screen.";
    const char* rewardedIgnored = "Rewarded ad not shown: another full-screen ad is on screen.";
    // The watch times let the first ad run until it can be closed, and a rewarded one until its
    // reward is earned, so a rewarded first ad always ends as paid.
    const Case cases[] = {
        {"interstitial, then interstitial", {}, false, false, "Primary", 5.5,
         "Interstitial ad1 full screen content closed.", interstitialIgnored},
        {"secondary interstitial, then interstitial", secondary, false, false, "Secondary", 5.5,
         "PlexaAds OnPlexaAdsShowComplete", interstitialIgnored},
        {"interstitial, then rewarded", {}, false, true, "Primary", 5.5,
         "Interstitial ad1 full screen content closed.", rewardedIgnored},
        {"rewarded, then interstitial", {}, true, false, "Primary", 15.5, "Rewarded ad full screen content closed.",
         interstitialIgnored},
        {"secondary rewarded, then rewarded", secondary, true, true, "Secondary", 15.5,
         "PlexaAds OnPlexaAdsShowComplete", rewardedIgnored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Booted world(c.settings);
        std::vector<std::string> heard;
        // The callbacks copy `which` because they may run long after this call has returned, when
        // the argument is gone; `heard` outlives them and is taken by reference.
        auto show = [&](bool rewarded, const std::string& which) {
            if (rewarded)
                world.Ads().ShowRewardedAd([&heard, which] { heard.push_back(which + " paid"); },
                                           [&heard, which] { heard.push_back(which + " failed"); });
            else
                world.Ads().ShowInterstitial();
        };
        show(c.firstRewarded, "first");
        world.Frames(2);
        const auto shownFormat = world.OnScreen();
        ASSERT_TRUE(shownFormat.has_value());
        show(c.secondRewarded, "second");
        world.Run(c.watch);
        EXPECT_EQ(world.OnScreen(), shownFormat) << "the first ad stays on screen";
        EXPECT_EQ(world.OnScreenNetwork(), c.network);
        EXPECT_EQ(world.Count(c.ignoredLine), 1u);
        ASSERT_TRUE(world.Tap("Close ad"));
        world.Run(1);
        EXPECT_EQ(world.OnScreen(), std::nullopt);
        EXPECT_EQ(world.Count(c.closedLine), 1u);
        EXPECT_FALSE(world.Ads().isAdRunning);
        // The order matters: the refused request fails at once, while the first ad pays only when
        // it closes. Rewarded then rewarded gives "second failed", "first paid"; an interstitial
        // has no callbacks and adds nothing.
        std::vector<std::string> expected;
        if (c.secondRewarded) expected.push_back("second failed");
        if (c.firstRewarded) expected.push_back("first paid");
        EXPECT_EQ(heard, expected);
        // The ignored request must be stopped before it reaches a network, which would report a
        // failed show. Keep these texts equal to what the game logs, since an outdated one would
        // never be found and the check would pass unnoticed.
        for (const char* failure : {"PlexaAds OnPlexaAdsShowFailure", "Interstitial failed with error : ",
                                     "Rewarded failed  with error : "})
            for (const auto& line : world.capture.Lines()) EXPECT_EQ(line.text.find(failure), std::string::npos) << line.text;
        // Once it is gone, the next request shows.
        world.Ads().ShowInterstitial();
        world.Frames(2);
        EXPECT_NE(world.OnScreen(), std::nullopt);
    }
}

TEST(MobAdsNetworkAds, ABannerThatLoadsAfterHideBannerStaysHiddenUntilShown) {
    AdsWorld world({{"consent.region=other", "ads.sim.banner.latency_s=2"}});
    world.Boot();
    world.RunUntil(1.5);  // the banners were asked for at 1 s and come at 3 s
    ASSERT_NE(world.Ads().bannerView, nullptr);
    // Hidden between the request and the arrival, so the load at 3 s must respect the earlier
    // hide. The custom banner is left alone and does appear, which shows that the hide applies to
    // one banner and not to both.
    world.Ads().HideBanner();
    world.RunUntil(4);
    // The ids are kept because RemoveBanner clears bannerView, and the presenter is still asked
    // about that id afterwards.
    const int banner = world.Ads().bannerView->Id();
    const int custom = world.Ads().customBannerView->Id();
    EXPECT_TRUE(world.Ads().bannerView->IsLoaded());
    EXPECT_FALSE(world.Presenter().Banners().contains(banner));
    EXPECT_TRUE(world.Presenter().Banners().contains(custom));
    EXPECT_TRUE(world.Ads().isCustomBannerLoaded);
    world.Ads().ShowBanner();
    EXPECT_TRUE(world.Presenter().Banners().contains(banner));
    world.Ads().RemoveBanner();
    EXPECT_FALSE(world.Presenter().Banners().contains(banner));
    EXPECT_EQ(world.Ads().bannerView, nullptr);
    world.Ads().ShowBanner();  // nothing held: nothing to show, nothing breaks
    EXPECT_EQ(world.Presenter().Banners().size(), 1u);
}

// Returning to the app: after a full-screen ad the return is the ad's own; after that, each return
// shows an app-open ad, never while one is up, and never because our own app-open ad closed.
TEST(MobAdsNetworkAppOpen, ReturnsToTheAppShowAnAppOpenAdOnlyWhenNoAdJustClosed) {
    struct Case {
        const char* name;
        std::function<void(MobAdsNetwork&)> show;
        double closableAfter;
    };
    // A rewarded ad can be closed after 1 s, without its reward, while an interstitial has to run
    // longer first. The return to the app is treated alike in both cases.
    const Case cases[] = {
        {"interstitial", [](MobAdsNetwork& ads) { ads.ShowInterstitial(); }, 5.5},
        {"rewarded", [](MobAdsNetwork& ads) { ads.ShowRewardedAd([] {}, [] {}); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Booted world({});
        auto resume = [&] {
            world.engine.SetApplicationPaused(true);
            world.engine.SetApplicationPaused(false);
            world.Frames(2);
        };
        c.show(world.Ads());
        world.Frames(2);
        EXPECT_TRUE(world.Ads().isAdRunning);
        resume();  // the OS pauses the game under the ad: nothing
        world.Run(c.closableAfter);
        ASSERT_TRUE(world.Tap("Close ad"));
        world.Frames(2);  // the close raises the return to the app
        // The return raised by the close has already used up this flag. The next resume therefore
        // counts as the player coming back and may show an app-open ad.
        EXPECT_FALSE(world.Ads().isAdClosed);
        EXPECT_EQ(world.OnScreen(), std::nullopt);
        EXPECT_EQ(world.Count("Showing app open ad."), 0u);

        resume();
        EXPECT_EQ(world.OnScreen(), ads::AdFormat::AppOpen);
        EXPECT_TRUE(world.Ads().isAppOpenRunning);
        resume();  // while it is up
        EXPECT_EQ(world.Count("Showing app open ad."), 1u);

        ASSERT_TRUE(world.Tap("Close ad"));
        world.Run(2);  // the next app-open ad is loaded by now, and must stay unshown
        EXPECT_EQ(world.OnScreen(), std::nullopt);
        EXPECT_EQ(world.Count("Showing app open ad."), 1u);
        EXPECT_EQ(world.Count("App open ad full screen content closed."), 1u);
        EXPECT_EQ(world.Count("App open ad is not ready yet."), 0u);  // the rule did not even try
        // An ad was loaded and ready, so the empty screen comes from the rule and not from a lack
        // of ads.
        EXPECT_NE(world.Ads().appOpenAd, nullptr);
    }
}

// Any attempt would log either that an app-open ad is shown or that it is not ready, so an empty
// log means that none was made.
TEST(MobAdsNetworkAppOpen, ReturnsShowNothingWhenTheSettingIsOff) {
    Booted world({"ads.app_open_on_resume=false"});
    world.engine.SetApplicationPaused(true);
    world.engine.SetApplicationPaused(false);
    world.Frames(2);
    EXPECT_EQ(world.OnScreen(), std::nullopt);
    EXPECT_TRUE(world.capture.Lines().empty());
}

TEST(MobAdsNetworkRateUs, TheStorePageOpensOnlyForAValidPackageName) {
    struct Case {
        const char* packageName;
        std::vector<std::vector<std::string>> launched;
        std::vector<std::string> errors;
    };
    const auto refused = [](const std::string& name) {
        return "RateUs: \"" + name + "\" is not a package name like com.studio.game; set ads.package_name to open the "
               "store page";
    };
    // The refused names are an empty one, one without a dot, one that starts with a dash, and one
    // whose "&" would add a second id to the store address. Each must launch nothing and log one
    // error that quotes the name.
    const Case cases[] = {
        {"com.studio.powdermud", {{"xdg-open", "market://details?id=com.studio.powdermud"}}, {}},
        {"", {}, {refused("")}},
        {"powdermud", {}, {refused("powdermud")}},
        {"-x.y", {}, {refused("-x.y")}},
        {"com.studio&id=evil", {}, {refused("com.studio&id=evil")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packageName);
        AdsWorld world({{"consent.region=other"}});
        world.Boot();
        world.Ads().PackageName = c.packageName;
        // Drops the lines of the boot, so the errors compared below come from RateUs alone.
        world.ClearLog();
        world.Ads().RateUs();
        EXPECT_EQ(world.launched, c.launched);
        EXPECT_EQ(world.capture.Errors(), c.errors);
    }
}

}  // namespace
}  // namespace pm::game
