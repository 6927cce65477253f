/*
 * Drives the secondary network, where a single listener hears about initialisation, loads and
 * shows, and compares what it recorded as whole sequences. The order is Initialize, Load, Show
 * with time passing in between: a load made before initialisation completes fails, and one load
 * serves one show. The listener writes into the rig's own events, so the app's pause and resume
 * appear among its callbacks. With no listener given yet, a failed show is reported to the log.
 */
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "packages/ads/SecondaryAds.h"
#include "tests/packages/ads/AdsTestRig.h"

namespace pm::ads {
namespace {

using testing::AdsTestRig;
using Events = std::vector<std::string>;

// Turns each callback into a line of text in a list it holds by reference, so the list must
// outlive it. The error codes are dropped, and tests compare the messages alone.
struct RecordingListener final : SecondaryAdsListener {
    explicit RecordingListener(Events& events) : events(events) {}
    void OnInitializationComplete() override { events.push_back("init complete"); }
    void OnInitializationFailed(SecondaryInitError, const std::string& message) override {
        events.push_back("init failed: " + message);
    }
    void OnAdLoaded(const std::string& id) override { events.push_back("loaded " + id); }
    void OnAdFailedToLoad(const std::string& id, SecondaryLoadError, const std::string& message) override {
        events.push_back("failed to load " + id + ": " + message);
    }
    void OnShowStart(const std::string& id) override { events.push_back("show start " + id); }
    void OnShowClick(const std::string& id) override { events.push_back("click " + id); }
    void OnShowFailure(const std::string& id, SecondaryShowError, const std::string& message) override {
        events.push_back("show failure " + id + ": " + message);
    }
    void OnShowComplete(const std::string& id, ShowCompletionState state) override {
        events.push_back("show complete " + id + (state == ShowCompletionState::Completed ? " completed" : " skipped"));
    }
    Events& events;
};

TEST(SecondaryAds, BeforeInitialisationAShowDoesNothingButSaySo) {
    AdsTestRig rig;
    SecondaryAds secondary(rig.runtime);
    LogCapture log;
    // Initialize was never called, so no listener exists to receive the failure and the log is the
    // only place it can appear.
    secondary.Show("Rewarded_Android");
    rig.Advance(1.0);
    EXPECT_FALSE(rig.presenter.FullScreen());
    EXPECT_TRUE(rig.events.empty());
    EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                "Secondary ads: Show(\"Rewarded_Android\") failed: The network is not initialised."});
}

TEST(SecondaryAds, WhileInitialisingLoadsAndShowsFailWithNotInitialised) {
    AdsTestRig rig;
    SecondaryAds secondary(rig.runtime);
    RecordingListener listener(rig.events);
    secondary.Initialize("1234567", true, &listener);
    // Both calls are judged by the state at the moment they are made; they do not wait for the
    // initialisation to finish. Their failures therefore come before "init complete", although
    // Initialize was called first.
    secondary.Load("Interstitial_Android");
    secondary.Show("Interstitial_Android");
    EXPECT_FALSE(secondary.IsInitialized());
    rig.Advance(0.5);
    EXPECT_TRUE(secondary.IsInitialized());
    EXPECT_EQ(rig.events,
              (Events{"failed to load Interstitial_Android: The network is not initialised; load after initialisation "
                      "completes.",
                      "show failure Interstitial_Android: The network is not initialised.", "init complete"}));
}

TEST(SecondaryAds, InitialiseLoadShowAndComplete) {
    struct Case {
        std::string placement;
        double closeAtS;
        std::string completion;
    };
    // The two rewarded rows differ only in the closing time: 3 s counts as skipped and 15 s as
    // completed. An interstitial closed at 5 s counts as completed.
    const Case cases[] = {
        {"Rewarded_Android", 15.0, "completed"},
        {"Rewarded_Android", 3.0, "skipped"},
        {"Interstitial_Android", 5.0, "completed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement + " closed at " + std::to_string(c.closeAtS));
        AdsTestRig rig;
        SecondaryAds secondary(rig.runtime);
        RecordingListener listener(rig.events);
        ASSERT_TRUE(secondary.IsSupported());
        secondary.Initialize("1234567", true, &listener);
        rig.Advance(0.5);
        secondary.Load(c.placement);
        EXPECT_FALSE(secondary.IsReady(c.placement));
        rig.Advance(0.5);
        EXPECT_TRUE(secondary.IsReady(c.placement));
        secondary.Show(c.placement);
        ASSERT_TRUE(rig.presenter.FullScreen());
        EXPECT_EQ(rig.presenter.FullScreen()->network, "Secondary");
        // rfind with position 0 can match only at the start, so this tests for the prefix that the
        // `true` given to Initialize puts on the caption.
        EXPECT_EQ(rig.presenter.FullScreen()->caption.rfind("Test ad: ", 0), 0u) << "test mode is shown on the creative";
        // Show uses up the load at once, before any Tick has raised its start.
        EXPECT_FALSE(secondary.IsReady(c.placement)) << "a load serves one show";
        rig.Advance(c.closeAtS);
        EXPECT_TRUE(rig.presenter.Tap("Test ad"));
        EXPECT_TRUE(rig.presenter.Tap("Close ad"));
        rig.Tick();
        EXPECT_EQ(rig.events, (Events{"init complete", "loaded " + c.placement, "show start " + c.placement,
                                      "app paused", "click " + c.placement,
                                      "show complete " + c.placement + " " + c.completion, "app resumed"}));
        rig.events.clear();
        // Without a new Load the placement is empty again. This time a listener is attached, so
        // the failure reaches it as an event.
        secondary.Show(c.placement);
        rig.Tick();
        EXPECT_EQ(rig.events, Events{"show failure " + c.placement + ": Placement " + c.placement + " is not loaded."});
    }
}

TEST(SecondaryAds, BadInitialisationAndUnknownPlacementsAreReported) {
    {
        AdsTestRig rig;
        SecondaryAds secondary(rig.runtime);
        RecordingListener listener(rig.events);
        secondary.Initialize("", false, &listener);
        rig.Advance(1.0);
        EXPECT_FALSE(secondary.IsInitialized());
        EXPECT_EQ(rig.events, Events{"init failed: The game id is empty; set the secondary network's game id."});
    }
    {
        AdSimulation sim;
        // An unsupported device is no exception to the normal path: Initialize can still be
        // called, and the listener is told why it failed.
        sim.secondarySupported = false;
        AdsTestRig rig(sim);
        SecondaryAds secondary(rig.runtime);
        RecordingListener listener(rig.events);
        EXPECT_FALSE(secondary.IsSupported());
        secondary.Initialize("1234567", false, &listener);
        rig.Advance(1.0);
        EXPECT_EQ(rig.events, Events{"init failed: The secondary network is not supported on this device."});
    }
    {
        AdSimulation sim;
        // A fill rate of 0 makes the missing fill certain, independent of the seed.
        sim.secondaryRewarded.fillRate = 0.0;
        AdsTestRig rig(sim);
        SecondaryAds secondary(rig.runtime);
        RecordingListener listener(rig.events);
        secondary.Initialize("1234567", false, &listener);
        rig.Advance(0.5);
        // The two loads fail for different reasons: the first placement is not configured, the
        // second is but gets no ad. Their messages must keep these apart, since only the first
        // calls for a change in the game.
        secondary.Load("Banner_Android");
        secondary.Load("Rewarded_Android");
        rig.Advance(0.5);
        EXPECT_EQ(rig.events, (Events{"init complete",
                                      "failed to load Banner_Android: Placement Banner_Android does not exist; use a "
                                      "configured placement id.",
                                      "failed to load Rewarded_Android: No fill for placement Rewarded_Android."}));
    }
}

TEST(SecondaryAds, ADetachedListenerHearsNothingMore) {
    AdsTestRig rig;
    SecondaryAds secondary(rig.runtime);
    RecordingListener listener(rig.events);
    secondary.Initialize("1234567", false, &listener);
    rig.Advance(0.5);
    secondary.Load("Interstitial_Android");
    // Detached while the load is still pending. The load goes on and the placement becomes ready,
    // but "loaded" no longer reaches the listener. Initialize took a plain pointer, so a listener
    // that is about to go away has to be detached first.
    secondary.DetachListener(&listener);
    rig.Advance(1.0);
    EXPECT_EQ(rig.events, Events{"init complete"});
    EXPECT_TRUE(secondary.IsReady("Interstitial_Android"));
}

}  // namespace
}  // namespace pm::ads
