/*
 * Simulates a second ad network in which ads are named placements rather than objects. A placement
 * goes from idle to loading to ready, and an accepted show returns it to idle. Results reach a
 * single listener through callbacks posted on the runtime, with lifetime_ as their weak owner
 * because they capture a bare this. The listener can be detached while a callback is queued, so
 * each callback tests listener_ again when it runs. Loading and showing work only after
 * initialisation has completed.
 */
#include "packages/ads/SecondaryAds.h"

#include "engine/platform/Log.h"

namespace pm::ads {

SecondaryAds::SecondaryAds(std::shared_ptr<AdsRuntime> runtime) : runtime_(std::move(runtime)) {
    // The table is filled here once and nothing later adds or removes entries, so an id found in
    // it stays valid for the life of the object.
    for (const auto& [id, format] : runtime_->Settings().secondaryPlacements) placements_[id] = Placement{format};
}

// The choice between posting and logging is made now. If the listener detaches before the posted
// event runs, the event is dropped without a log line.
template <class Event>
void SecondaryAds::Report(Event event, const std::string& unheard) {
    if (listener_ == nullptr) {
        Log::Error("Secondary ads: " + unheard);
        return;
    }
    runtime_->Post(0.0, lifetime_, [this, event = std::move(event)] {
        if (listener_ != nullptr) event(*listener_);
    });
}

void SecondaryAds::Initialize(std::string gameId, bool testMode, SecondaryAdsListener* listener) {
    if (initialized_ || initializing_) {
        Log::Info("Secondary ads: Initialize was called again; the first initialisation stands");
        return;
    }
    // Stored before the checks so that their failures can reach it. Those failures leave both
    // flags false, so Initialize may be called again with corrected arguments.
    listener_ = listener;
    if (!IsSupported()) {
        Report([](SecondaryAdsListener& l) {
            l.OnInitializationFailed(SecondaryInitError::Internal, "The secondary network is not supported on this device.");
        }, "initialisation failed: the network is not supported on this device");
        return;
    }
    if (gameId.empty()) {
        Report([](SecondaryAdsListener& l) {
            l.OnInitializationFailed(SecondaryInitError::InvalidArgument,
                                     "The game id is empty; set the secondary network's game id.");
        }, "initialisation failed: the game id is empty; set the secondary network's game id");
        return;
    }
    gameId_ = std::move(gameId);
    testMode_ = testMode;
    initializing_ = true;
    runtime_->Post(runtime_->Settings().secondaryInitLatencyS, lifetime_, [this] {
        initializing_ = false;
        // Set before the listener is told, so it can call Load from inside
        // OnInitializationComplete.
        initialized_ = true;
        if (listener_ != nullptr) listener_->OnInitializationComplete();
    });
}

void SecondaryAds::DetachListener(SecondaryAdsListener* listener) {
    // A pointer that is not the current listener changes nothing, so an old listener detaching
    // late cannot silence its replacement.
    if (listener_ == listener) listener_ = nullptr;
}

bool SecondaryAds::IsReady(const std::string& placementId) const {
    auto it = placements_.find(placementId);
    return initialized_ && it != placements_.end() && it->second.ready;
}

void SecondaryAds::Load(const std::string& placementId) {
    const std::string quoted = "\"" + placementId + "\"";
    if (!initialized_) {
        Report([placementId](SecondaryAdsListener& l) {
            l.OnAdFailedToLoad(placementId, SecondaryLoadError::NotInitialized,
                               "The network is not initialised; load after initialisation completes.");
        }, "Load(" + quoted + ") before initialisation; call Initialize first");
        return;
    }
    auto it = placements_.find(placementId);
    if (it == placements_.end()) {
        Report([placementId](SecondaryAdsListener& l) {
            l.OnAdFailedToLoad(placementId, SecondaryLoadError::InvalidArgument,
                               "Placement " + placementId + " does not exist; use a configured placement id.");
        }, "Load of unknown placement " + quoted);
        return;
    }
    Placement& placement = it->second;
    // A repeated call in either state raises no event; a caller that finds the placement ready
    // already gets no second OnAdLoaded.
    if (placement.loading || placement.ready) return;  // one load at a time, as the network serves it
    placement.loading = true;
    const FormatSimulation& sim = runtime_->Settings().Secondary(placement.format);
    // Drawn at request time and delivered after the latency. A draw of 0.6 against a fillRate of
    // 0.6 is not a fill.
    const bool filled = runtime_->NextUniform() < sim.fillRate;
    runtime_->Post(sim.latencyS, lifetime_, [this, placementId, filled] {
        Placement& p = placements_.at(placementId);
        // State changes come before the listener check and the event. The placement becomes ready
        // even with nobody listening, and a listener may call Show from OnAdLoaded or Load again
        // from OnAdFailedToLoad.
        p.loading = false;
        p.ready = filled;
        if (listener_ == nullptr) return;
        if (filled)
            listener_->OnAdLoaded(placementId);
        else
            listener_->OnAdFailedToLoad(placementId, SecondaryLoadError::NoFill, "No fill for placement " + placementId + ".");
    });
}

void SecondaryAds::Show(const std::string& placementId) {
    const std::string quoted = "\"" + placementId + "\"";
    // The outer lambda may capture by reference since it is used only within this call, but the
    // event inside runs later and so copies the id, error and message.
    auto fail = [&](SecondaryShowError error, std::string message) {
        Report([placementId, error, message](SecondaryAdsListener& l) { l.OnShowFailure(placementId, error, message); },
               "Show(" + quoted + ") failed: " + message);
    };
    if (!initialized_) return fail(SecondaryShowError::NotInitialized, "The network is not initialised.");
    auto it = placements_.find(placementId);
    if (it == placements_.end())
        return fail(SecondaryShowError::InvalidArgument, "Placement " + placementId + " does not exist.");
    Placement& placement = it->second;
    if (!placement.ready) return fail(SecondaryShowError::NotReady, "Placement " + placementId + " is not loaded.");

    FullScreenShow show;
    show.format = placement.format;
    show.network = "Secondary";
    // Test mode changes the caption here, not the fill or the timing.
    show.caption = std::string(testMode_ ? "Test ad" : "Simulated ad") + ": " +
                   std::string(FormatName(placement.format)) + " (Secondary network)";
    show.timing = &runtime_->Settings().Secondary(placement.format);
    show.owner = lifetime_;
    show.opened = [this, placementId] {
        if (listener_ != nullptr) listener_->OnShowStart(placementId);
    };
    show.clicked = [this, placementId] {
        if (listener_ != nullptr) listener_->OnShowClick(placementId);
    };
    const bool rewarded = placement.format == AdFormat::Rewarded;
    show.closed = [this, placementId, rewarded](bool watched) {
        if (listener_ == nullptr) return;
        // Only rewarded placements can be skipped. An interstitial closed early reports Completed,
        // while a rewarded ad closed with watched false reports Skipped.
        const bool completed = !rewarded || watched;
        listener_->OnShowComplete(placementId, completed ? ShowCompletionState::Completed : ShowCompletionState::Skipped);
    };
    if (!runtime_->OpenFullScreen(std::move(show)))
        return fail(SecondaryShowError::AlreadyShowing, "Another full-screen ad or the consent form is on screen.");
    // Cleared only after the runtime accepts the show, so a refused placement keeps its ad. It is
    // cleared at once rather than on close, so the next Load can start while this ad is on screen.
    placement.ready = false;
}

}  // namespace pm::ads
