// What the boot and the ads write, exactly: for the boot, the orchestrator, the app-open ads and the
// consent step, a table of every log line with its sink, played from the situations that write them,
// and the analytics they send; and the clock and length of every boot wait.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/ads/AppOpenAdController.h"
#include "game/ads/GDPRScript.h"
#include "game/scenes/BootScene.h"
#include "packages/ads/SecondaryAds.h"
#include "tests/game/ads/AdsWorld.h"

namespace pm::game {
namespace {

using testing::AdsWorld;
using testing::Booted;
// Sets the tolerance of the wait checks, which accept two frames, about 0.033 s, on either side of
// the expected time.
constexpr double kFrame = 1.0 / 60;
constexpr const char* kMenuLine = "Boot: loading \"0_MainMenu\"";

// ---------------------------------------------------------------- waits

// The game runs at a quarter of real speed: a wait of real time keeps its length, a wait of game
// time takes four times as long.
TEST(BootWaits, EachWaitRunsOnItsClockForItsLength) {
    // One wait to time, starting from its own scene. `at` counts real seconds from the start of a
    // fresh world, so it sums the steps before the wait and the wait itself.
    struct Case {
        const char* name;
        std::vector<std::string> settings;
        const char* scene;
        const char* line;  // its first frame is timed; nullptr: the main menu's load
        double at;         // real seconds
    };
    // The sums tell the two clocks apart at quarter speed. The 3 s before the app-open ad end at
    // 3.5 s in real time; on game time they would take 12 s and end at 12.5 s, after the run is
    // over. The loading screen's 2 s of game time end at 2 / 0.25 = 8 s. Nothing closes the
    // app-open ad in the second case, so the menu must load without waiting for a tap.
    const Case cases[] = {
        // Consent outside the region answers after 0.5 s, and the ads start then.
        {"ads started: the app-open ad 3 s of real time later", {"consent.region=other"}, "Boot",
         "Showing app open ad.", 0.5 + 3},
        {"ads started: the menu 2 s of real time after the app-open ad", {"consent.region=other"}, "Boot", nullptr,
         0.5 + 3 + 2},
        // The form fails to load 1 s in; no ads may be requested.
        {"no ads: the menu 1.5 s of real time after the consent step", {"consent.form_error=Broken"}, "Boot", nullptr,
         1.0 + 1.5},
        {"the loading screen: the menu after 2 s of game time", {}, "Loading", nullptr, 2 * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld world({c.settings});
        // Set before the scene loads, so that a wait started by the load itself already runs at
        // quarter speed.
        world.engine.GetTime().SetTimeScale(0.25f);
        // Loads the scene by name instead of calling Boot(), because the last case starts in the
        // loading screen and skips the consent and ad steps.
        ASSERT_TRUE(world.engine.LoadSceneNow(c.scene));
        // Well past the latest expected time, 8 s, so a late menu load is still recorded and a
        // second one would be counted.
        world.RunUntil(12);
        // Required in every case, also the one that times a log line. It has to be an ASSERT,
        // since the next line reads element 0; a failure ends the whole test and the remaining
        // cases do not run.
        ASSERT_EQ(world.menuLoadsAt.size(), 1u);
        // SeenAt gives -1 for a line that was never written, which is far from every expected time
        // and so fails the check below.
        const double at = c.line ? world.SeenAt(c.line) : world.menuLoadsAt[0];
        EXPECT_NEAR(at, c.at, 2 * kFrame);
    }
}

// ---------------------------------------------------------------- texts

struct Text {
    // The level the line must be logged at. CheckTexts knows just the two levels aliased below.
    LogLevel sink;
    // Compared with the whole captured line, so spacing and punctuation count, including the
    // double space in "Rewarded failed  with error".
    std::string text;
};

// A situation of the game, played from a fresh start, and every line it must write.
struct Played {
    const char* name;
    std::vector<std::string> settings;
    // Drives a world that has been constructed but not booted; the function does its own boot or
    // loads its own scene.
    std::function<void(AdsWorld&)> play;
    std::vector<Text> texts;
};

constexpr LogLevel kLog = LogLevel::Info;
constexpr LogLevel kErrorLog = LogLevel::Error;

// Each text went to its sink and never to the other; the analytics service heard nothing but the
// start of its session (the boot and the ads send no events of their own).
void CheckTexts(const std::vector<Played>& table) {
    // Each row gets a new world, so lines, clock and analytics of one situation cannot satisfy or
    // spoil another.
    for (const Played& p : table) {
        SCOPED_TRACE(p.name);
        AdsWorld world({p.settings});
        p.play(world);
        for (const Text& t : p.texts) {
            // The opposite sink. Anything other than kLog is checked against kLog, so a text with
            // a third level would not be checked against the error log.
            const LogLevel other = t.sink == kLog ? kErrorLog : kLog;
            // At least once, not exactly once: a situation may repeat a line, for instance when an
            // ad is loaded again.
            EXPECT_GE(world.CountIn(t.sink, t.text), 1u) << (t.sink == kLog ? "log: " : "error log: ") << t.text;
            EXPECT_EQ(world.CountIn(other, t.text), 0u) << "in the wrong sink: " << t.text;
        }
        std::vector<std::string> kinds;
        // Each analytics line is a JSON object of its own; a line that does not parse, or has no
        // string under "kind", throws and fails the test.
        for (const std::string& line : world.analytics->Lines()) kinds.push_back(nlohmann::json::parse(line)["kind"]);
        // Compares the full list, so a missing session start, a second one or any extra event
        // fails.
        EXPECT_EQ(kinds, std::vector<std::string>{"session_start"});
    }
}

// The seconds count from the world's first frame, not from this call; the two agree only because
// the callers pass a world that has not run yet.
void BootFor(AdsWorld& world, double seconds) {
    world.Boot();
    world.RunUntil(seconds);
}

// Booted, past the boot's app-open ad.
void BootPastAppOpen(AdsWorld& world) {
    // At normal speed the app-open ad comes at 3.5 s and the menu at 5.5 s, so 6 s leaves both
    // behind.
    BootFor(world, 6);
    // The tap is made only when an ad is up, so settings that leave the boot without one still
    // work. Unlike Booted, the log is not cleared afterwards: lines from the boot still count in
    // CheckTexts.
    if (world.OnScreen()) EXPECT_TRUE(world.Tap("Close ad"));
    world.Run(1);
}

// Booted, then an ad shown and closed once it may be closed, its creative pressed on the way.
void WatchAndClose(AdsWorld& world, const std::function<void()>& show, double seconds) {
    // `seconds` must outlast the time before the ad can be closed, or the close tap fails. The
    // callers use 5.5 for interstitials and 15.5 for rewarded videos.
    BootPastAppOpen(world);
    show();
    // Gives the ad frames to come up before its creative is tapped; the click line expected of the
    // secondary network depends on that tap.
    world.Frames(2);
    EXPECT_TRUE(world.Tap("Test ad"));
    world.Run(seconds);
    EXPECT_TRUE(world.Tap("Close ad"));
    world.Run(1);
}

// Booted, then a consent form of the stand-alone flow up (this device is its test device): the
// networks refuse to show anything over it.
void ShowUnderAConsentForm(AdsWorld& world) {
    // The boot's own ad must be gone first, since an ad and a consent form compete for the same
    // screen.
    BootPastAppOpen(world);
    world.engine.MutableScenes().Add("Consent", [&world](Engine& e) {
        ApplyAdSettings(e.CreateObject("GDPRScript").AddComponent<GDPRScript>(), world.settings);
    });
    world.engine.LoadSceneNow("Consent");
    world.Run(1.5);
    // A failure here returns from this helper only. The shows below are then skipped, and
    // CheckTexts goes on to report their lines as missing.
    ASSERT_TRUE(world.Presenter().ConsentFormShown());
    // The three formats are requested half a second apart, so each refusal is written while the
    // form is still up. The orchestrator table checks the first two lines and the app-open table
    // the third.
    world.Ads().ShowInterstitial();
    world.Run(0.5);
    world.Ads().ShowRewardedAd([] {}, [] {});
    world.Run(0.5);
    world.Ads().ShowAppOpenAd();
    world.Run(0.5);
}

// The shared tail of the interstitial, rewarded and app-open refusals; each table row puts its own
// beginning in front.
const std::string kAnotherOnScreen = "code 5: Another full-screen ad or the consent form is on screen; show this one after it closes.";
const std::string kNoFill = "code 2: No fill.";
// Leaves the primary network without interstitials and rewarded videos, so requests for them go to
// the secondary one. The app-open ad still fills, which is why the helpers have one to close after
// the boot.
const std::vector<std::string> kNoPrimaryFill = {"consent.region=other", "ads.sim.interstitial.fill_rate=0",
                                                 "ads.sim.rewarded.fill_rate=0"};

// The number runs across formats in the order of the boot's loads: interstitial 1, rewarded 2, app
// open 3. Changing that order changes the expected texts. Response(2, "rewarded", unit) starts
// with "{ ResponseId: primary-2, Format: rewarded".
std::string Response(int number, const char* format, const char* unit) {
    return "{ ResponseId: primary-" + std::to_string(number) + ", Format: " + format + ", AdUnit: " + unit +
           ", Network: Primary (simulated) }";
}

TEST(BootTexts, TheBootWritesEachOfItsLinesToItsSink) {
    CheckTexts({
        {"ads started", {"consent.region=other"}, [](AdsWorld& w) { BootFor(w, 7); }, {{kLog, kMenuLine}}},
        {"no ads", {"consent.form_error=Broken"}, [](AdsWorld& w) { BootFor(w, 4); }, {{kLog, kMenuLine}}},
    });
}

// The sink differs by format and is part of what is checked: a failed interstitial or banner load
// goes to the error log, a failed rewarded load to the plain log. The boot rows stop at 2 s, after
// the ads start at 0.5 s and before the app-open ad at 3.5 s.
TEST(OrchestratorTexts, EveryAdEventWritesItsLineToItsSink) {
    CheckTexts({
        {"loads at boot",
         {"consent.region=other"},
         [](AdsWorld& w) { BootFor(w, 2); },
         {{kLog, "PlexaAds OnInitializationComplete"},
          {kLog, "PlexaAds OnPlexaAdsAdLoaded"},
          {kLog, "Interstitial ad1 loaded with response : " +
                     Response(1, "interstitial", "ca-app-pub-3940256099942544/1033173712")},
          {kLog, "Rewarded ad loaded with response : " + Response(2, "rewarded", "ca-app-pub-3940256099942544/5224354917")}}},
        {"nothing fills",
         {"consent.region=other", "ads.sim.interstitial.fill_rate=0", "ads.sim.rewarded.fill_rate=0",
          "ads.sim.banner.fill_rate=0", "ads.secondary.game_id="},
         [](AdsWorld& w) { BootFor(w, 2); },
         {{kErrorLog, "interstitial ad1 failed to load an ad with error : " + kNoFill},
          {kLog, "Rewarded ad failed to load an ad with error : " + kNoFill},
          {kErrorLog, "Banner failed to load an ad with error : " + kNoFill},
          {kErrorLog, "Custom banner failed to load an ad with error : " + kNoFill},
          {kLog, "PlexaAds OnInitializationFailed"}}},
        {"an interstitial, asked for twice",
         {"consent.region=other"},
         [](AdsWorld& w) {
             // The second request comes two frames after the first, while that ad is still up, so
             // it must be refused with a line and leave the first ad to be clicked and closed as
             // usual.
             WatchAndClose(w, [&w] {
                 w.Ads().ShowInterstitial();
                 w.Frames(2);
                 w.Ads().ShowInterstitial();
             }, 5.5);
         },
         {{kLog, "Interstitial opened."},
          {kLog, "Interstitial not shown: another full-screen ad is on screen."},
          {kLog, "Interstitial ad1 full screen content closed."}}},
        {"a rewarded video, asked for twice",
         {"consent.region=other"},
         [](AdsWorld& w) {
             WatchAndClose(w, [&w] {
                 w.Ads().ShowRewardedAd([] {}, [] {});
                 w.Frames(2);
                 w.Ads().ShowRewardedAd([] {}, [] {});
             }, 15.5);
         },
         {{kLog, "Rewarded opened."},
          {kLog, "Rewarded ad not shown: another full-screen ad is on screen."},
          {kLog, "Rewarded ad full screen content closed."}}},
        {"the secondary network's interstitial",
         kNoPrimaryFill,
         [](AdsWorld& w) { WatchAndClose(w, [&w] { w.Ads().ShowInterstitial(); }, 5.5); },
         {{kLog, "PlexaAds OnPlexaAdsShowStart"},
          {kLog, "PlexaAds OnPlexaAdsShowClick"},
          {kLog, "PlexaAds OnPlexaAdsShowComplete"}}},
        {"the secondary network with nothing to show",
         {"consent.region=other", "ads.sim.interstitial.fill_rate=0", "ads.sim.secondary_interstitial.fill_rate=0"},
         [](AdsWorld& w) {
             // Neither network has an interstitial here, so the request falls through to the
             // secondary one and must end in its show failure, not in silence.
             BootPastAppOpen(w);
             w.Ads().ShowInterstitial();
             w.Frames(2);
         },
         {{kLog, "PlexaAds OnPlexaAdsFailedToLoad"}, {kLog, "PlexaAds OnPlexaAdsShowFailure"}}},
        {"shows refused under a consent form",
         {"consent.region=other"},
         ShowUnderAConsentForm,
         {{kLog, "Interstitial failed with error : " + kAnotherOnScreen},
          {kLog, "Rewarded failed  with error : " + kAnotherOnScreen}}},
    });
}

// "App open ad is not ready yet." appears in two rows with different sinks: plain log in the boot,
// error log from the stand-alone controller. As CheckTexts also rejects the other sink, the two
// paths cannot be merged without changing the table.
TEST(AppOpenTexts, EveryAppOpenEventWritesItsLineToItsSink) {
    auto booted = [](AdsWorld& w) {
        // The ad is due at 3.5 s, so it has been up for about 0.1 s when its creative is tapped.
        BootFor(w, 3.6);
        EXPECT_TRUE(w.Tap("Test ad"));
        w.Frames(2);
        EXPECT_TRUE(w.Tap("Close ad"));
        w.Run(1);
    };
    auto standAloneNotReady = [](AdsWorld& w) {
        w.engine.MutableScenes().Add("AppOpen", [](Engine& e) { e.CreateObject("AppOpen").AddComponent<AppOpenAdController>(); });
        w.engine.LoadSceneNow("AppOpen");
        // Called straight after the scene load with no frame run in between, so the ad has had no
        // time to load.
        w.engine.FindComponent<AppOpenAdController>()->ShowAppOpenAd();
    };
    CheckTexts({
        {"shown at boot, clicked and closed",
         {"consent.region=other"},
         booted,
         {{kLog, "Loading the app open ad."},
          {kLog, "App open ad loaded with response : " + Response(3, "app open", "ca-app-pub-3940256099942544/3419835294")},
          {kLog, "Showing app open ad."},
          {kLog, "App open ad full screen content opened."},
          {kLog, "App open ad recorded an impression."},
          {kLog, "App open ad paid 15000 USD."},
          {kLog, "App open ad was clicked."},
          {kLog, "App open ad full screen content closed."}}},
        {"none at boot",
         {"consent.region=other", "ads.sim.app_open.fill_rate=0"},
         [](AdsWorld& w) { BootFor(w, 4); },
         {{kErrorLog, "app open ad failed to load an ad with error : " + kNoFill}, {kLog, "App open ad is not ready yet."}}},
        {"the stand-alone controller before its ad loaded", {"consent.region=other"}, standAloneNotReady,
         {{kErrorLog, "App open ad is not ready yet."}}},
        {"shown under a consent form", {"consent.region=other"}, ShowUnderAConsentForm,
         {{kErrorLog, "App open ad failed to open full screen content with error : " + kAnotherOnScreen}}},
    });
}

// The boot's failures share one wording for the update and the form, while the stand-alone flow
// names the step that failed. Run times follow the steps: the update has answered by 1 s, but a
// form that fails at 1.0 s needs the 2 s run.
TEST(ConsentTexts, EveryEndOfTheConsentStepWritesItsLineToItsSink) {
    auto placeTwice = [](AdsWorld& w) {
        // Two stand-alone flows: the second form cannot show over the first.
        w.engine.MutableScenes().Add("Consent", [&w](Engine& e) {
            // Both flows start in the same scene load with the same settings, so the second form
            // is ready while the first is still on screen, as nothing here answers it.
            for (const char* name : {"GDPRScript 1", "GDPRScript 2"})
                ApplyAdSettings(e.CreateObject(name).AddComponent<GDPRScript>(), w.settings);
        });
        w.engine.LoadSceneNow("Consent");
        w.RunUntil(2);
    };
    // The boot scene is never loaded, so the lines come from the stand-alone flow alone.
    auto placeOnce = [](AdsWorld& w) {
        w.engine.MutableScenes().Add("Consent", [&w](Engine& e) {
            ApplyAdSettings(e.CreateObject("GDPRScript").AddComponent<GDPRScript>(), w.settings);
        });
        w.engine.LoadSceneNow("Consent");
        w.RunUntil(2);
    };
    CheckTexts({
        {"gathered", {"consent.region=other"}, [](AdsWorld& w) { BootFor(w, 1); }, {{kLog, "Hollet consent updated."}}},
        {"the update failed", {"consent.update_error=Network is down"}, [](AdsWorld& w) { BootFor(w, 1); },
         {{kErrorLog, "Failed to gather consent with error: Network is down"}}},
        {"the form failed", {"consent.form_error=Form is broken"}, [](AdsWorld& w) { BootFor(w, 2); },
         {{kErrorLog, "Failed to gather consent with error: Form is broken"}}},
        {"stand-alone: the update failed", {"consent.update_error=Offline"}, placeOnce,
         {{kErrorLog, "GDPRScript: the consent information update failed: Offline"}}},
        {"stand-alone: the form did not load", {"consent.form_error=Broken form"}, placeOnce,
         {{kErrorLog, "GDPRScript: the consent form did not load: Broken form"}}},
        {"stand-alone: the form could not show", {}, placeTwice,
         {{kErrorLog, "GDPRScript: the consent form failed: A consent form is already on screen"}}},
    });
}

// ---------------------------------------------------------------- the secondary network

TEST(MobAdsNetworkSecondary, EachPlacementIsLoadedAgainAfterItsShowSoTheNextRequestShowsIt) {
    // `placement` is the name the secondary network is asked about, and `watch` the seconds until
    // the ad can be closed.
    struct Case {
        const char* name;
        bool rewarded;
        const char* placement;
        double watch;
    };
    const Case cases[] = {{"interstitial", false, "Interstitial_Android", 5.5}, {"rewarded", true, "Rewarded_Android", 15.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The constructor has already booted the game, closed the app-open ad and let the ads
        // load, so the first round can ask for its ad at once.
        Booted world(kNoPrimaryFill);
        auto* secondary = world.engine.Service<ads::SecondaryAds>();
        auto show = [&] {
            if (c.rewarded)
                world.Ads().ShowRewardedAd([] {}, [] {});
            else
                world.Ads().ShowInterstitial();
            world.Frames(2);
        };
        // The first round uses up the ad loaded at boot; the second can pass only if that show led
        // to a new load.
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE("show " + std::to_string(round));
            // In round 2 this is the check of the reload. As an ASSERT it stops before a show that
            // would have nothing to display.
            ASSERT_TRUE(secondary->IsReady(c.placement));
            show();
            EXPECT_EQ(world.OnScreenNetwork(), "Secondary");
            // Showing spends the loaded ad, and the placement must stay empty while it is on
            // screen. Otherwise readiness in the next round would not prove a new load.
            EXPECT_FALSE(secondary->IsReady(c.placement));
            world.Run(c.watch);
            ASSERT_TRUE(world.Tap("Close ad"));
            // Time for the placement to load again after the close, before the next round asks
            // whether it is ready.
            world.Run(1);
        }
    }
}

}  // namespace
}  // namespace pm::game
