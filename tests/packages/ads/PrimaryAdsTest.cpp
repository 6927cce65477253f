/*
 * Checks the primary network's full-screen ads, banners and initialisation, mostly by comparing
 * whole event sequences on a clock that moves only when a test moves it. LoadFullScreen takes a
 * load to its end and makes the ad log into the rig's events, Show starts it, and the headless
 * presenter supplies the player's taps. Ad events are queued by the calls and raised from a later
 * Tick, so a test ticks before reading them. The app's pause and resume go into the same list,
 * which fixes their place among the ad's events.
 */
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "packages/ads/PrimaryAds.h"
#include "tests/packages/ads/AdsTestRig.h"

namespace pm::ads {
namespace {

using testing::AdsTestRig;
using Events = std::vector<std::string>;

// Loads one full-screen ad of `format` and hands it back once filled, with its handlers logging
// into the rig's events.
std::shared_ptr<FullScreenAd> LoadFullScreen(AdsTestRig& rig, PrimaryAds& primary, AdFormat format) {
    std::shared_ptr<FullScreenAd> held;
    // The generic parameter lets one callback take the pointer type of any of the three formats.
    // It refers to locals of this function, so the load has to finish before the return.
    auto keep = [&](auto ad, std::optional<AdError> error) {
        if (error) rig.events.push_back("load failed: " + error->message);
        held = ad;
    };
    if (format == AdFormat::Interstitial) primary.LoadInterstitial("unit", {}, keep);
    if (format == AdFormat::Rewarded) primary.LoadRewarded("unit", {}, keep);
    if (format == AdFormat::AppOpen) primary.LoadAppOpen("unit", {}, keep);
    // A load is due once the clock reaches its latency, so advancing by exactly that much is
    // enough. The latency must be above 0 here, since Advance(0) runs no Tick.
    rig.Advance(rig.runtime->Settings().Primary(format).latencyS);
    // A failed load leaves its "load failed" event behind and gives the caller nullptr, so callers
    // that need the ad check for it.
    if (!held) return nullptr;
    // The handlers capture the rig and not the ad, so the ad does not keep itself alive through
    // them. The rig must outlive the ad.
    held->onAdFullScreenContentOpened = [&rig] { rig.events.push_back("opened"); };
    held->onAdFullScreenContentClosed = [&rig] { rig.events.push_back("closed"); };
    held->onAdFullScreenContentFailed = [&rig](const AdError& e) { rig.events.push_back("failed to show: " + e.message); };
    held->onAdPaid = [&rig](const AdValue& v) {
        rig.events.push_back("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode);
    };
    held->onAdImpressionRecorded = [&rig] { rig.events.push_back("impression"); };
    held->onAdClicked = [&rig] { rig.events.push_back("clicked"); };
    return held;
}

// Picks the concrete type because the rewarded Show takes a reward handler and the others take
// nothing. The last cast is to a reference, so an ad of some further type throws std::bad_cast
// instead of being silently skipped.
void Show(AdsTestRig& rig, FullScreenAd& ad) {
    if (auto* rewarded = dynamic_cast<RewardedAd*>(&ad))
        rewarded->Show([&rig](const Reward& r) { rig.events.push_back("reward " + r.type + " " + std::to_string(r.amount)); });
    else if (auto* interstitial = dynamic_cast<InterstitialAd*>(&ad))
        interstitial->Show();
    else
        dynamic_cast<AppOpenAd&>(ad).Show();
}

TEST(PrimaryAds, LoadsCompleteAfterTheirFormatsLatency) {
    struct Case {
        AdFormat format;
        double latencyS;
    };
    // The four latencies differ, so a load timed by another format's setting would fail. The 0.0
    // row shows that even an immediate load waits for a Tick.
    for (const Case& c : {Case{AdFormat::Interstitial, 0.5}, Case{AdFormat::Rewarded, 2.0}, Case{AdFormat::AppOpen, 0.0},
                          Case{AdFormat::Banner, 1.25}}) {
        SCOPED_TRACE(std::string(FormatName(c.format)));
        AdSimulation sim;
        sim.Primary(c.format).latencyS = c.latencyS;
        AdsTestRig rig(sim);
        PrimaryAds primary(rig.runtime);
        bool loaded = false;
        auto done = [&](auto ad, std::optional<AdError> error) { loaded = ad != nullptr && !error; };
        std::shared_ptr<BannerView> banner;
        // A banner reports its load through a handler on the view instead of a callback argument,
        // so the handler is set before LoadAd.
        if (c.format == AdFormat::Banner) {
            banner = primary.CreateBanner("unit", AdSize::Banner(), AdPosition::Bottom);
            banner->onBannerAdLoaded = [&] { loaded = true; };
            banner->LoadAd({});
        }
        if (c.format == AdFormat::Interstitial) primary.LoadInterstitial("unit", {}, done);
        if (c.format == AdFormat::Rewarded) primary.LoadRewarded("unit", {}, done);
        if (c.format == AdFormat::AppOpen) primary.LoadAppOpen("unit", {}, done);
        EXPECT_FALSE(loaded) << "a load must not complete inside the call that made it";
        const auto latencyUs = static_cast<std::int64_t>(c.latencyS * 1e6);
        // Checks both sides of the due time to the microsecond: with 0.5 s the load is still
        // pending at 499,999 and complete at 500,000. With no latency there is no earlier moment
        // to check.
        if (latencyUs > 0) {
            rig.nowUs = latencyUs - 1;
            rig.Tick();
            EXPECT_FALSE(loaded);
        }
        rig.nowUs = latencyUs;
        rig.Tick();
        EXPECT_TRUE(loaded);
    }
}

// The outcome of `count` interstitial loads as a string of 'F' (filled) and '-' (no fill).
std::string FillPattern(std::uint64_t seed, double fillRate, int count) {
    AdSimulation sim;
    sim.seed = seed;
    sim.Primary(AdFormat::Interstitial).fillRate = fillRate;
    AdsTestRig rig(sim);
    PrimaryAds primary(rig.runtime);
    // A load that never completes, or fails for a reason other than NoFill, leaves a '?' which the
    // caller can look for.
    std::string pattern(count, '?');
    for (int i = 0; i < count; ++i)
        primary.LoadInterstitial("unit", {}, [&pattern, i](auto ad, std::optional<AdError> error) {
            // The index is captured by value, so a result lands in the slot of its own load in
            // whatever order the loads complete.
            pattern[i] = ad && !error ? 'F' : (error && error->code == AdErrorCode::NoFill ? '-' : '?');
        });
    rig.Advance(0.5);
    return pattern;
}

TEST(PrimaryAds, FillRateIsHonouredAndRepeatsWithItsSeed) {
    const std::string first = FillPattern(7, 0.3, 400);
    EXPECT_EQ(first.find('?'), std::string::npos) << first;
    const auto filled = std::count(first.begin(), first.end(), 'F');
    // 400 loads at 0.3 should fill about 120. The band of 40 either way is over four standard
    // deviations (about 9.2), and the fixed seed makes the count the same on every run.
    EXPECT_GT(filled, 80);
    EXPECT_LT(filled, 160);
    EXPECT_EQ(FillPattern(7, 0.3, 400), first);
    EXPECT_NE(FillPattern(8, 0.3, 400), first);
    // The two ends need no band: a rate of 0 must never fill and a rate of 1 must always fill,
    // whatever numbers are drawn.
    EXPECT_EQ(FillPattern(7, 0.0, 50), std::string(50, '-'));
    EXPECT_EQ(FillPattern(7, 1.0, 50), std::string(50, 'F'));
}

TEST(PrimaryAds, AnEmptyUnitIdFailsTheLoadNamingTheFix) {
    AdsTestRig rig;
    PrimaryAds primary(rig.runtime);
    std::optional<AdError> error;
    primary.LoadRewarded("", {}, [&](auto, std::optional<AdError> e) { error = e; });
    // The clock has not moved, so a refused request is reported on the first Tick without waiting
    // out the load's latency.
    rig.Tick();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, AdErrorCode::InvalidRequest);
    EXPECT_EQ(error->message, "The rewarded ad unit id is empty; set its unit id.");
}

TEST(PrimaryAds, EachFullScreenFormatRaisesItsEventsInOrder) {
    struct Case {
        AdFormat format;
        // Seconds from Show to the close: 5 is when the interstitial becomes closable, 15 is when
        // the reward falls due, and the app open ad can be closed at once.
        double closeAtS;
        Events expected;
    };
    const Case cases[] = {
        {AdFormat::Interstitial, 5.0, {"opened", "impression", "paid 20000 USD", "app paused", "closed", "app resumed"}},
        {AdFormat::Rewarded, 15.0,
         {"opened", "impression", "paid 30000 USD", "app paused", "reward Reward 10", "closed", "app resumed"}},
        {AdFormat::AppOpen, 0.0, {"opened", "impression", "paid 15000 USD", "app paused", "closed", "app resumed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(FormatName(c.format)));
        AdsTestRig rig;
        PrimaryAds primary(rig.runtime);
        auto ad = LoadFullScreen(rig, primary, c.format);
        ASSERT_TRUE(ad);
        EXPECT_TRUE(ad->CanShowAd());
        Show(rig, *ad);
        EXPECT_TRUE(rig.events.empty()) << "events come from Tick, not from inside Show";
        ASSERT_TRUE(rig.presenter.FullScreen());
        EXPECT_EQ(rig.presenter.FullScreen()->format, c.format);
        EXPECT_EQ(rig.presenter.FullScreen()->network, "Primary");
        EXPECT_FALSE(ad->CanShowAd());
        // Advance(0) runs no Tick, so in the app open row the opening, the click and the close are
        // all still queued when the Tick below raises them. Their order must match that of an ad
        // ticked throughout.
        rig.Advance(c.closeAtS);
        ASSERT_TRUE(rig.presenter.Tap("Test ad"));
        EXPECT_TRUE(rig.presenter.Tap("Close ad"));
        EXPECT_FALSE(rig.presenter.FullScreen());
        rig.Tick();
        Events expected = c.expected;
        // Two from the end is "closed", so the click goes just before it. In the rewarded row that
        // is also after the reward, because the tap comes once the 15 seconds are over.
        expected.insert(expected.end() - 2, "clicked");
        EXPECT_EQ(rig.events, expected);
        rig.Advance(20.0);
        EXPECT_EQ(rig.events, expected) << "nothing more after the close";
    }
}

TEST(PrimaryAds, InterstitialOffersCloseOnlyAfterFiveSeconds) {
    AdsTestRig rig;
    PrimaryAds primary(rig.runtime);
    auto ad = LoadFullScreen(rig, primary, AdFormat::Interstitial);
    Show(rig, *ad);
    EXPECT_EQ(rig.presenter.FullScreen()->secondsLeft, 5);
    rig.Advance(4.0);
    EXPECT_EQ(rig.presenter.FullScreen()->secondsLeft, 1);
    // 4.99 s after Show, 10 ms short of closable.
    rig.Advance(0.99);
    EXPECT_FALSE(rig.presenter.IsControlShown("Close ad"));
    EXPECT_FALSE(rig.presenter.Tap("Close ad"));
    EXPECT_FALSE(rig.runtime->PressCloseAd()) << "an early press from any presenter is refused";
    // Advance clamps its last frame to the requested end, so the three steps add up to exactly
    // 5,000,000 microseconds and the boundary itself is tested.
    rig.Advance(0.01);
    EXPECT_TRUE(rig.presenter.FullScreen()->closable);
    EXPECT_EQ(rig.presenter.FullScreen()->secondsLeft, 0);
    EXPECT_TRUE(rig.presenter.Tap("Close ad"));
}

TEST(PrimaryAds, RewardedPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        double closeAtS;
        bool tickAtEnd;  // false: the press lands between the last Tick and the reward's due time passing
        bool rewarded;
    };
    // 0 and 14.9 s are too early, 15 s is the exact due time, and 40 s makes sure that staying
    // longer does not pay twice.
    for (const Case& c : {Case{0.0, true, false}, Case{14.9, true, false}, Case{15.0, true, true},
                          Case{15.0, false, true}, Case{40.0, true, true}}) {
        SCOPED_TRACE(c.closeAtS);
        AdsTestRig rig;
        PrimaryAds primary(rig.runtime);
        auto ad = LoadFullScreen(rig, primary, AdFormat::Rewarded);
        Show(rig, *ad);
        EXPECT_TRUE(rig.presenter.IsControlShown("Close ad")) << "a rewarded ad can be closed at any time";
        if (c.tickAtEnd) {
            rig.Advance(c.closeAtS);
        } else {
            // Stops at 14.99 s and then moves only the clock to 15.00 s. No Tick has seen the due
            // time when the close is pressed, so the press itself must judge by the current time,
            // or a player who watched to the end would lose the reward.
            rig.Advance(c.closeAtS - 0.01);
            rig.nowUs += 10'000;
        }
        EXPECT_TRUE(rig.presenter.Tap("Close ad"));
        rig.Advance(1.0);
        const auto paid = std::count(rig.events.begin(), rig.events.end(), "reward Reward 10");
        EXPECT_EQ(paid, c.rewarded ? 1 : 0);
        EXPECT_EQ(rig.events.back(), "app resumed");
        // With these two at the end, a reward can only have come before the close; one arriving
        // later would push them back.
        EXPECT_EQ(rig.events[rig.events.size() - 2], "closed");
    }
}

TEST(PrimaryAds, AShownAdCannotBeShownAgainNorBesideAnother) {
    AdsTestRig rig;
    PrimaryAds primary(rig.runtime);
    auto first = LoadFullScreen(rig, primary, AdFormat::AppOpen);
    auto second = LoadFullScreen(rig, primary, AdFormat::Interstitial);
    Show(rig, *first);
    Show(rig, *second);
    // Two refusals apply here, since this ad is also the one on screen. Having been shown already
    // takes precedence, as loading a new ad is the only remedy.
    Show(rig, *first);
    rig.Tick();
    EXPECT_EQ(rig.events, (Events{"opened", "impression", "paid 15000 USD", "app paused",
                                  "failed to show: Another full-screen ad or the consent form is on screen; show this "
                                  "one after it closes.",
                                  "failed to show: The ad has already been shown; load a new one."}));
    EXPECT_EQ(rig.presenter.FullScreen()->format, AdFormat::AppOpen);
}

TEST(PrimaryAds, DestroyForgetsTheAdAndRaisesNothingLater) {
    AdsTestRig rig;
    PrimaryAds primary(rig.runtime);

    // Destroyed while on screen: the overlay goes and the app resumes, but the ad itself is silent.
    auto shown = LoadFullScreen(rig, primary, AdFormat::Rewarded);
    Show(rig, *shown);
    // Raises the opening and the pause now, so that after the clear only what follows Destroy is
    // left in the list.
    rig.Tick();
    rig.events.clear();
    shown->Destroy();
    EXPECT_FALSE(rig.presenter.FullScreen());
    EXPECT_FALSE(rig.runtime->IsFullScreenAdShowing());
    // Runs past the 15 seconds at which the reward would have been due, so a reward that survived
    // Destroy would show up.
    rig.Advance(20.0);
    EXPECT_EQ(rig.events, Events{"app resumed"});

    // Destroyed between Show and the Tick that would raise its opening.
    rig.events.clear();
    auto pending = LoadFullScreen(rig, primary, AdFormat::Interstitial);
    Show(rig, *pending);
    pending->Destroy();
    rig.Advance(10.0);
    // The pause still comes with its resume although the ad was gone before any Tick, so a game
    // that counts the two stays balanced.
    EXPECT_EQ(rig.events, (Events{"app paused", "app resumed"})) << "the ad's own opening is never raised";

    // Destroyed before it was shown: it cannot be shown, and saying so names the mistake.
    rig.events.clear();
    auto unused = LoadFullScreen(rig, primary, AdFormat::AppOpen);
    unused->Destroy();
    EXPECT_FALSE(unused->CanShowAd());
    LogCapture log;
    Show(rig, *unused);
    rig.Advance(1.0);
    // The failure goes to the log and not to onAdFullScreenContentFailed, because a destroyed ad
    // no longer raises events.
    EXPECT_TRUE(rig.events.empty());
    EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                "Primary ads: Show() was called on a destroyed app open ad; load a new one first"});

    // A banner destroyed while loading never reports the load nor reaches the screen.
    auto banner = primary.CreateBanner("unit", AdSize::Banner(), AdPosition::Top);
    banner->onBannerAdLoaded = [&] { rig.events.push_back("banner loaded"); };
    banner->LoadAd({});
    banner->Destroy();
    rig.Advance(2.0);
    EXPECT_TRUE(rig.events.empty());
    EXPECT_TRUE(rig.presenter.Banners().empty());
}

TEST(PrimaryAds, ABannerHiddenBeforeItsLoadStaysHiddenUntilShown) {
    AdsTestRig rig;
    PrimaryAds primary(rig.runtime);
    auto banner = primary.CreateBanner("unit", AdSize::AdaptiveFullWidth(), AdPosition::BottomLeft);
    banner->onBannerAdLoaded = [&] { rig.events.push_back("loaded"); };
    banner->onAdImpressionRecorded = [&] { rig.events.push_back("impression"); };
    banner->onAdClicked = [&] { rig.events.push_back("clicked"); };
    banner->LoadAd({});
    // Hiding is remembered while nothing is loaded yet, so the load completes and reports itself
    // but puts nothing on screen.
    banner->Hide();
    rig.Advance(1.0);
    EXPECT_EQ(rig.events, Events{"loaded"});
    EXPECT_TRUE(banner->IsLoaded());
    EXPECT_TRUE(rig.presenter.Banners().empty());
    banner->LoadAd({});  // a refresh does not bring it back either
    rig.Advance(1.0);
    EXPECT_TRUE(rig.presenter.Banners().empty());

    // Show places the banner with the presenter at once, while the impression waits for the Tick.
    // The two earlier loads counted none because neither was seen.
    banner->Show();
    ASSERT_EQ(rig.presenter.Banners().size(), 1u);
    EXPECT_EQ(rig.presenter.Banners().begin()->second,
              (BannerPlacement{banner->Id(), AdSize::AdaptiveFullWidth(), AdPosition::BottomLeft}));
    rig.Tick();
    EXPECT_EQ(rig.events, (Events{"loaded", "loaded", "impression"})) << "one impression when it reaches the screen";
    EXPECT_TRUE(rig.presenter.TapBanner(banner->Id()));
    rig.Tick();
    EXPECT_EQ(rig.events.back(), "clicked");
    banner->Hide();
    EXPECT_TRUE(rig.presenter.Banners().empty());
    EXPECT_FALSE(rig.presenter.TapBanner(banner->Id())) << "a hidden banner cannot be pressed";
    // The runtime refuses the press by itself too, so a presenter that still draws the banner
    // cannot cause a click.
    EXPECT_FALSE(rig.runtime->PressBanner(banner->Id()));
}

TEST(PrimaryAds, ANewBannerShowsItselfOnceLoaded) {
    AdsTestRig rig;
    PrimaryAds primary(rig.runtime);
    auto top = primary.CreateBanner("unit", AdSize::Banner(), AdPosition::Top);
    auto bottom = primary.CreateBanner("unit", AdSize::Banner(), AdPosition::Bottom);
    top->LoadAd({});
    bottom->LoadAd({});
    EXPECT_TRUE(rig.presenter.Banners().empty());
    rig.Advance(0.5);
    EXPECT_EQ(rig.presenter.Banners().size(), 2u);
    // A tap finds its banner by id alone, so two live banners must not share one.
    EXPECT_NE(top->Id(), bottom->Id());
}

TEST(PrimaryAds, InitialisationCompletesFromTickForEveryCaller) {
    AdsTestRig rig;
    PrimaryAds primary(rig.runtime);
    int completions = 0;
    // An adapter that is not ready adds 100 instead of 1, which would spoil the expected total of
    // 2.
    primary.Initialize([&](const InitializationStatus& s) { completions += s.adapterReady.begin()->second ? 1 : 100; });
    primary.Initialize([&](const InitializationStatus&) { ++completions; });
    EXPECT_FALSE(primary.IsInitialized());
    rig.Advance(0.5);
    EXPECT_TRUE(primary.IsInitialized());
    EXPECT_EQ(completions, 2);
    // Already initialised, yet the callback still waits for the next Tick, so a caller sees the
    // same order whether it comes first or late.
    primary.Initialize([&](const InitializationStatus&) { ++completions; });
    EXPECT_EQ(completions, 2);
    rig.Tick();
    EXPECT_EQ(completions, 3);
}

}  // namespace
}  // namespace pm::ads
