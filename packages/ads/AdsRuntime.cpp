/*
 * Runs the simulated ads on one real-time clock. Work is posted as timed events, and Tick first
 * updates the full-screen ad, then raises the events that have fallen due. Presses change the
 * stage at once but post their callbacks for a Tick; the consent answer is the exception and runs
 * inside the press. Posted events carry a weak owner, so destroying an ad silences whatever it
 * still had queued.
 */
#include "packages/ads/AdsRuntime.h"

#include <cmath>
#include <stdexcept>

namespace pm::ads {

namespace {

std::int64_t ToMicros(double seconds) { return static_cast<std::int64_t>(std::llround(seconds * 1e6)); }

// splitmix64: tiny, fully defined, so a seed gives the same draws with every standard library.
std::uint64_t NextRandom(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

std::shared_ptr<AdsRuntime> AdsRuntime::Create(AdSimulation settings, RealClock clock, AdPresenter& presenter,
                                               AppPauseHook pauseHook) {
    // Both checks come before construction, because the constructor already registers with the
    // presenter and NowUs calls the clock without testing it.
    if (auto problem = settings.Problem()) throw std::invalid_argument("Ad simulation settings: " + *problem);
    if (!clock) throw std::invalid_argument("Ads runtime: no real-time clock was given");
    return std::shared_ptr<AdsRuntime>(
        new AdsRuntime(std::move(settings), std::move(clock), presenter, std::move(pauseHook)));
}

// The generator takes its seed from settings_, so settings_ must stay declared above rng_: members
// are initialised in declaration order.
AdsRuntime::AdsRuntime(AdSimulation settings, RealClock clock, AdPresenter& presenter, AppPauseHook pauseHook)
    : settings_(std::move(settings)), clock_(std::move(clock)), presenter_(presenter),
      pauseHook_(std::move(pauseHook)), rng_(settings_.seed) {
    presenter_.SetControls(this);
}

AdsRuntime::~AdsRuntime() { presenter_.SetControls(nullptr); }

void AdsRuntime::Post(double delayS, std::weak_ptr<const void> owner, std::function<void()> event) {
    if (!event) return;  // nobody listens to this one
    events_.push(Event{NowUs() + ToMicros(delayS), nextSequence_++, std::move(owner), std::move(event)});
}

// The shift keeps the top 53 bits, as many as a double holds exactly, so the largest result is 1 -
// 2^-53 and 1.0 never comes out.
double AdsRuntime::NextUniform() { return static_cast<double>(NextRandom(rng_) >> 11) * 0x1.0p-53; }

void AdsRuntime::Tick() {
    const std::int64_t now = NowUs();
    UpdateStage(now);
    // Take what is due before running any of it: a handler that posts again (a reload after a
    // failure with no latency) is answered next frame, so a Tick always ends.
    due_.clear();
    while (!events_.empty() && events_.top().dueUs <= now) {
        due_.push_back(events_.top());
        events_.pop();
    }
    // The owner is tested just before each event runs, not when the batch is taken, because an
    // earlier handler in the same Tick may have destroyed it.
    for (Event& event : due_)
        if (!event.owner.expired()) event.run();
    due_.clear();
}

// No value means that the format pays no reward. The timing pointer is read untested, so whoever
// fills in the show must set it and keep its target alive while the ad is up.
std::optional<std::int64_t> AdsRuntime::RewardDueUs(const Stage& stage) const {
    if (stage.show.timing->rewardAfterS < 0.0) return std::nullopt;
    return stage.openedUs + ToMicros(stage.show.timing->rewardAfterS);
}

FullScreenAdView AdsRuntime::ViewAt(const Stage& stage, std::int64_t nowUs) const {
    FullScreenAdView view;
    view.format = stage.show.format;
    view.network = stage.show.network;
    view.caption = stage.show.caption;
    const std::int64_t closableUs = stage.openedUs + ToMicros(stage.show.timing->closableAfterS);
    view.closable = nowUs >= closableUs;
    // The countdown runs to the reward where there is one, else to the close control.
    const std::int64_t targetUs = RewardDueUs(stage).value_or(closableUs);
    const std::int64_t leftUs = targetUs - nowUs;
    // Rounds up to whole seconds: with 4.2 s left, 5 199 999 / 1 000 000 gives 5, and 0 appears
    // only once the target time is reached.
    view.secondsLeft = leftUs > 0 ? static_cast<int>((leftUs + 999'999) / 1'000'000) : 0;
    return view;
}

void AdsRuntime::UpdateStage(std::int64_t nowUs) {
    if (!stage_) return;
    if (stage_->show.owner.expired()) {
        // Nobody holds the ad any more: nothing could hear its events, so take it down quietly.
        AbortFullScreen(nullptr);
        return;
    }
    FullScreenAdView view = ViewAt(*stage_, nowUs);
    // The view holds whole seconds, so the presenter hears about a change of the countdown or the
    // close control, not about every frame.
    if (view != stage_->view) {
        stage_->view = view;
        presenter_.UpdateFullScreenAd(view);
    }
    auto rewardUs = RewardDueUs(*stage_);
    if (rewardUs && !stage_->rewardEarned && nowUs >= *rewardUs) {
        // The flag is set first and the callback copied out, because the handler may abort this
        // ad, which clears stage_ and the function stored in it. Nothing after the call may rely
        // on stage_.
        stage_->rewardEarned = true;
        auto watched = stage_->show.watchedToEnd;
        if (watched) watched();
    }
}

bool AdsRuntime::OpenFullScreen(FullScreenShow show) {
    // A form awaiting its answer blocks a new ad, but not the reverse: OpenConsentForm ignores
    // stage_, so a form can come up over a running ad.
    if (stage_ || consentAnswered_) return false;
    Stage stage;
    stage.openedUs = NowUs();
    stage.show = std::move(show);
    stage.view = ViewAt(stage, stage.openedUs);
    presenter_.ShowFullScreenAd(stage.view);
    // The callbacks are read from the local `stage`, so this must come before the move into
    // stage_. Posting order also puts `opened` ahead of the pause notice.
    Post(0.0, stage.show.owner, stage.show.opened);
    PostPause(true);
    stage_ = std::move(stage);
    return true;
}

void AdsRuntime::AbortFullScreen(const void* owner) {
    if (!stage_) return;
    // A null owner matches any ad. UpdateStage needs that, since an expired owner can no longer be
    // compared.
    if (owner != nullptr && stage_->show.owner.lock().get() != owner) return;
    stage_.reset();
    presenter_.HideFullScreenAd();
    PostPause(false);
}

void AdsRuntime::PostPause(bool paused) {
    if (!pauseHook_) return;
    Post(0.0, lifetime_, [this, paused] { pauseHook_(paused); });
}

bool AdsRuntime::PressCloseAd() {
    if (!stage_) return false;
    const std::int64_t now = NowUs();
    if (!ViewAt(*stage_, now).closable) return false;
    // The stage is emptied before `closed` is posted, so that handler no longer finds its own ad
    // showing and can open the next one.
    Stage stage = std::move(*stage_);
    stage_.reset();
    presenter_.HideFullScreenAd();
    // A press can come between two Ticks after the reward fell due: it still counts as watched.
    auto rewardUs = RewardDueUs(stage);
    const bool watched = rewardUs.has_value() && now >= *rewardUs;
    // With a reward due at 15 s, a last Tick at 14.99 s and a press at 15 s, the reward is queued
    // here, ahead of closed(true). If a Tick already raised it, rewardEarned prevents a second
    // one.
    if (watched && !stage.rewardEarned && stage.show.watchedToEnd) Post(0.0, stage.show.owner, stage.show.watchedToEnd);
    if (stage.show.closed) Post(0.0, stage.show.owner, [closed = stage.show.closed, watched] { closed(watched); });
    PostPause(false);
    return true;
}

bool AdsRuntime::PressAdCreative() {
    if (!stage_ || !stage_->show.clicked) return false;
    Post(0.0, stage_->show.owner, stage_->show.clicked);
    return true;
}

void AdsRuntime::SetBannerClick(int id, std::weak_ptr<const void> owner, std::function<void()> clicked) {
    if (!clicked) {
        bannerClicks_.erase(id);
        return;
    }
    bannerClicks_[id] = BannerClick{std::move(owner), std::move(clicked)};
}

bool AdsRuntime::PressBanner(int id) {
    auto it = bannerClicks_.find(id);
    if (it == bannerClicks_.end() || it->second.owner.expired()) return false;
    Post(0.0, it->second.owner, it->second.clicked);
    return true;
}

bool AdsRuntime::OpenConsentForm(std::function<void(bool consent)> answered) {
    if (consentAnswered_) return false;
    consentAnswered_ = std::move(answered);
    presenter_.ShowConsentForm();
    return true;
}

bool AdsRuntime::PressConsentAnswer(bool consent) {
    if (!consentAnswered_) return false;
    // The callback is moved out and the member cleared before the call, so the handler may open
    // another form. The explicit nullptr is needed because a moved-from std::function is not
    // guaranteed to be empty.
    auto answered = std::move(consentAnswered_);
    consentAnswered_ = nullptr;
    presenter_.HideConsentForm();
    answered(consent);
    return true;
}

}  // namespace pm::ads
