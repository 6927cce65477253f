/*
 * Simulates an ad network: a load decides at once whether it fills, and the runtime delivers the
 * outcome after a delay. A filled full-screen load hands the caller a new ad object, while a
 * banner keeps its own state and moves on or off screen as that state changes. Showing a
 * full-screen ad passes a bundle of callbacks to the runtime, which refuses it when something else
 * is on screen. Ads and banners hold the runtime weakly, and their callbacks capture a bare this,
 * so each is registered with a weak owner and checks destroyed_ before calling a handler.
 */
#include "packages/ads/PrimaryAds.h"

#include <utility>

#include "engine/platform/Log.h"

namespace pm::ads {

namespace {

// Handlers may replace themselves while they run; call a copy.
template <class Handler, class... Args>
void Call(const Handler& handler, Args&&... args) {
    Handler copy = handler;
    if (copy) copy(std::forward<Args>(args)...);
}

// The number comes from the caller's own load counter, so the third load gives "primary-3" even if
// the first two did not fill. Banners count separately from PrimaryAds.
std::string ResponseText(int number, AdFormat format, const std::string& unitId) {
    return "{ ResponseId: primary-" + std::to_string(number) + ", Format: " + std::string(FormatName(format)) +
           ", AdUnit: " + unitId + ", Network: Primary (simulated) }";
}

std::string Caption(AdFormat format) { return "Test ad: " + std::string(FormatName(format)) + " (Primary network)"; }

}  // namespace

FullScreenAd::FullScreenAd(std::weak_ptr<AdsRuntime> runtime, AdFormat format, std::string unitId,
                           std::string responseInfo)
    : runtime_(std::move(runtime)), format_(format), unitId_(std::move(unitId)),
      responseInfo_(std::move(responseInfo)) {}

bool FullScreenAd::CanShowAd() const { return !shown_ && !destroyed_ && !runtime_.expired(); }

void FullScreenAd::Destroy() {
    if (destroyed_) return;
    // Set before the abort, so a callback raised while the show is being torn down finds the ad
    // destroyed and calls no handler.
    destroyed_ = true;
    if (auto runtime = runtime_.lock()) runtime->AbortFullScreen(this);
}

void FullScreenAd::FailToShow(AdErrorCode code, std::string message) {
    auto runtime = runtime_.lock();
    if (!runtime) return;
    // Posted with no delay rather than called here, so the handler does not run inside the
    // caller's Show(). The ad may be destroyed before the callback runs, hence the second look at
    // destroyed_.
    runtime->Post(0.0, weak_from_this(), [this, error = AdError{code, std::move(message)}] {
        if (!destroyed_) Call(onAdFullScreenContentFailed, error);
    });
}

void FullScreenAd::ShowAd(std::function<void(const Reward&)> onReward) {
    auto runtime = runtime_.lock();
    if (!runtime) return;
    // This case is logged instead of going through FailToShow, because a destroyed ad no longer
    // calls its handlers and the failure would go unnoticed.
    if (destroyed_) {
        Log::Error("Primary ads: Show() was called on a destroyed " + std::string(FormatName(format_)) +
                   " ad; load a new one first");
        return;
    }
    if (shown_) return FailToShow(AdErrorCode::AlreadyShown, "The ad has already been shown; load a new one.");
    const AdValue paid{runtime->Settings().Primary(format_).paidMicros, runtime->Settings().currencyCode};
    FullScreenShow show;
    show.format = format_;
    show.network = "Primary";
    show.caption = Caption(format_);
    // This is a pointer into the runtime's settings, not a copy, so that entry must stay in place
    // while the show uses it.
    show.timing = &runtime->Settings().Primary(format_);
    show.owner = weak_from_this();
    // Order matters to listeners: opened, then impression, then paid. Each handler may call
    // Destroy, so the flag is read again before the next one.
    show.opened = [this, paid] {
        if (destroyed_) return;
        Call(onAdFullScreenContentOpened);
        if (destroyed_) return;
        Call(onAdImpressionRecorded);
        if (destroyed_) return;
        Call(onAdPaid, paid);
    };
    show.clicked = [this] {
        if (!destroyed_) Call(onAdClicked);
    };
    // Interstitial and app-open ads pass nullptr, which leaves watchedToEnd unset.
    if (onReward)
        show.watchedToEnd = [this, onReward] {
            if (!destroyed_) onReward(kSimulatedReward);
        };
    show.closed = [this](bool) {
        if (!destroyed_) Call(onAdFullScreenContentClosed);
    };
    if (!runtime->OpenFullScreen(std::move(show)))
        return FailToShow(AdErrorCode::AnotherAdShowing,
                          "Another full-screen ad or the consent form is on screen; show this one after it closes.");
    // Marked only once the runtime has accepted the show. An ad refused because another was on
    // screen stays unused and can be shown later.
    shown_ = true;
}

BannerView::BannerView(std::weak_ptr<AdsRuntime> runtime, std::string unitId, AdSize size, AdPosition position)
    : runtime_(std::move(runtime)), unitId_(std::move(unitId)), size_(size), position_(position) {
    // With the runtime already gone the id stays 0, and LoadAd and Refresh then return without
    // doing anything.
    if (auto r = runtime_.lock()) id_ = r->NewBannerId();
}

void BannerView::LoadAd(const AdRequest&) {
    auto runtime = runtime_.lock();
    if (!runtime || destroyed_) return;
    const FormatSimulation& sim = runtime->Settings().Primary(AdFormat::Banner);
    std::optional<AdError> error;
    // An empty unit id fails before a random number is drawn, so it does not shift the sequence
    // for later loads. The comparison includes equality: a draw of 0.25 against a fillRate of 0.25
    // is a no-fill.
    if (unitId_.empty())
        error = AdError{AdErrorCode::InvalidRequest, "The banner's ad unit id is empty; set the banner unit id."};
    else if (runtime->NextUniform() >= sim.fillRate)
        error = AdError{AdErrorCode::NoFill, "No fill."};
    const int number = ++loadsMade_;
    runtime->Post(unitId_.empty() ? 0.0 : sim.latencyS, weak_from_this(), [this, error, number] {
        if (destroyed_) return;
        // A failed reload leaves loaded_ and responseInfo_ alone, so a banner filled earlier stays
        // as it was.
        if (error) return Call(onBannerAdLoadFailed, *error);
        loaded_ = true;
        impressionDue_ = true;
        responseInfo_ = ResponseText(number, AdFormat::Banner, unitId_);
        Call(onBannerAdLoaded);
        // The loaded handler may have called Hide or Destroy. Refresh runs after it, so a banner
        // hidden there does not appear.
        if (!destroyed_) Refresh();
    });
}

void BannerView::Show() {
    if (destroyed_) return;
    wanted_ = true;
    Refresh();
}

void BannerView::Hide() {
    if (destroyed_) return;
    wanted_ = false;
    Refresh();
}

void BannerView::Destroy() {
    if (destroyed_) return;
    // Clearing wanted_ makes Refresh take the banner down; destroyed_ then stops LoadAd, Show and
    // Hide from bringing it back.
    wanted_ = false;
    Refresh();
    destroyed_ = true;
}

// Brings the screen in line with loaded_ and wanted_, and returns early when nothing changes, so
// callers may invoke it after any state change. Show before a load finishes just records the wish,
// and the load's own Refresh puts the banner up.
void BannerView::Refresh() {
    auto runtime = runtime_.lock();
    if (!runtime) return;
    const bool want = loaded_ && wanted_;
    if (want == onScreen_) return;
    onScreen_ = want;
    if (!want) {
        runtime->SetBannerClick(id_, {}, nullptr);
        return runtime->Presenter().HideBanner(id_);
    }
    runtime->Presenter().ShowBanner({id_, size_, position_});
    runtime->SetBannerClick(id_, weak_from_this(), [this] {
        if (!destroyed_) Call(onAdClicked);
    });
    if (!impressionDue_) return;
    // One impression per loaded creative, when it first reaches the screen.
    impressionDue_ = false;
    const AdValue paid{runtime->Settings().Primary(AdFormat::Banner).paidMicros, runtime->Settings().currencyCode};
    runtime->Post(0.0, weak_from_this(), [this, paid] {
        if (destroyed_) return;
        Call(onAdImpressionRecorded);
        if (!destroyed_) Call(onAdPaid, paid);
    });
}

PrimaryAds::PrimaryAds(std::shared_ptr<AdsRuntime> runtime) : runtime_(std::move(runtime)) {}

void PrimaryAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    // Callers arriving while initialisation is pending join the list and complete together, in
    // call order, from the one posted callback.
    waiting_.push_back(std::move(onComplete));
    if (initializing_) return;
    initializing_ = true;
    const double latency = initialized_ ? 0.0 : runtime_->Settings().primaryInitLatencyS;
    runtime_->Post(latency, lifetime_, [this] {
        initialized_ = true;
        initializing_ = false;
        const InitializationStatus status{{{"Primary (simulated)", true}}};
        // The list is taken out before the loop because a callback may call Initialize again. That
        // call then fills a fresh list and posts its own completion instead of changing the vector
        // being walked.
        auto waiting = std::exchange(waiting_, {});
        for (auto& done : waiting)
            if (done) done(status);
    });
}

std::shared_ptr<BannerView> PrimaryAds::CreateBanner(std::string unitId, AdSize size, AdPosition position) {
    return std::make_shared<BannerView>(runtime_, std::move(unitId), size, position);
}

// Shared load path for the three full-screen formats, with the same fill rule as the banner. The
// outcome is fixed here and only its delivery waits.
template <class Ad>
void PrimaryAds::Load(AdFormat format, std::string unitId, LoadCallback<Ad> done) {
    const FormatSimulation& sim = runtime_->Settings().Primary(format);
    std::optional<AdError> error;
    if (unitId.empty())
        error = AdError{AdErrorCode::InvalidRequest, "The " + std::string(FormatName(format)) +
                                                         " ad unit id is empty; set its unit id."};
    else if (runtime_->NextUniform() >= sim.fillRate)
        error = AdError{AdErrorCode::NoFill, "No fill."};
    const int number = ++loadsMade_;
    // Worked out before unitId is moved into the callback below, after which the local string can
    // no longer be tested.
    const double latency = unitId.empty() ? 0.0 : sim.latencyS;
    // Weak, so neither the queued callback nor the finished ad keeps the runtime alive.
    std::weak_ptr<AdsRuntime> weakRuntime = runtime_;
    runtime_->Post(latency, lifetime_,
                   [weakRuntime, format, unitId = std::move(unitId), done = std::move(done), error, number] {
                       if (!done) return;
                       if (error) return done(nullptr, error);
                       done(std::make_shared<Ad>(weakRuntime, format, unitId, ResponseText(number, format, unitId)),
                            std::nullopt);
                   });
}

// The three public loads differ just in ad type and format, which must match; the AdRequest is not
// used.
void PrimaryAds::LoadInterstitial(std::string unitId, const AdRequest&, LoadCallback<InterstitialAd> done) {
    Load<InterstitialAd>(AdFormat::Interstitial, std::move(unitId), std::move(done));
}

void PrimaryAds::LoadRewarded(std::string unitId, const AdRequest&, LoadCallback<RewardedAd> done) {
    Load<RewardedAd>(AdFormat::Rewarded, std::move(unitId), std::move(done));
}

void PrimaryAds::LoadAppOpen(std::string unitId, const AdRequest&, LoadCallback<AppOpenAd> done) {
    Load<AppOpenAd>(AdFormat::AppOpen, std::move(unitId), std::move(done));
}

}  // namespace pm::ads
