#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <vector>

#include "packages/ads/AdPresenter.h"
#include "packages/ads/AdSimulation.h"

namespace pm::ads {

// Real time in microseconds, monotonic; the engine injects its clock (tests inject a fake one).
using RealClock = std::function<std::int64_t()>;
// Raised with true when a full-screen ad covers the app and false when it is gone; the engine
// connects it to its application paused / resumed hooks.
using AppPauseHook = std::function<void(bool paused)>;

// A full-screen ad as the stage runs it; filled in by the network that shows it. The callbacks are
// raised from Tick, except none at all once `owner` has expired or the show was aborted.
struct FullScreenShow {
    AdFormat format = AdFormat::Interstitial;
    std::string network;
    std::string caption;
    const FormatSimulation* timing = nullptr;  // closable-after and reward-after of the format
    std::weak_ptr<const void> owner;
    std::function<void()> opened;
    std::function<void()> clicked;
    std::function<void()> watchedToEnd;           // rewarded formats, once, when the reward is due
    std::function<void(bool watchedToEnd)> closed;
};

// The simulated side of both networks and the consent service: one clock, one queue of events raised
// on the main thread, one full-screen stage shared by the networks, and the presenter. The engine
// calls Tick once per frame; every event of the package is raised from there, never from inside a
// call the game made.
class AdsRuntime final : public AdControls {
public:
    // Throws std::invalid_argument naming the field when `settings` has a value out of range.
    // The presenter must outlive the runtime.
    static std::shared_ptr<AdsRuntime> Create(AdSimulation settings, RealClock clock, AdPresenter& presenter,
                                              AppPauseHook pauseHook);
    ~AdsRuntime();
    AdsRuntime(const AdsRuntime&) = delete;
    AdsRuntime& operator=(const AdsRuntime&) = delete;

    void Tick();

    const AdSimulation& Settings() const { return settings_; }
    std::int64_t NowUs() const { return clock_(); }
    bool IsFullScreenAdShowing() const { return stage_.has_value(); }

    // Controls pressed on the presenter.
    bool PressCloseAd() override;
    bool PressAdCreative() override;
    bool PressBanner(int id) override;
    bool PressConsentAnswer(bool consent) override;

    // --- used by the networks and the consent service of this package ---

    // Raises `event` from the first Tick at least `delayS` real seconds from now, unless `owner`
    // has expired by then. Events due in the same Tick run in the order they were posted.
    void Post(double delayS, std::weak_ptr<const void> owner, std::function<void()> event);
    // The next draw of the seeded generator, in [0, 1): loads draw in the order they are made, so
    // a seed repeats a run's fills.
    double NextUniform();

    // Puts a full-screen ad on screen; false when one is already showing.
    bool OpenFullScreen(FullScreenShow show);
    // Takes the ad of `owner` off screen without raising any of its events (its ad was destroyed).
    void AbortFullScreen(const void* owner);

    int NewBannerId() { return ++lastBannerId_; }
    // What a press on the banner `id` raises while it is on screen; an empty `clicked` forgets it.
    void SetBannerClick(int id, std::weak_ptr<const void> owner, std::function<void()> clicked);
    AdPresenter& Presenter() { return presenter_; }

    // Puts the consent form up; `answered` runs inside the press with the player's answer.
    // False when a form is already up.
    bool OpenConsentForm(std::function<void(bool consent)> answered);

private:
    AdsRuntime(AdSimulation settings, RealClock clock, AdPresenter& presenter, AppPauseHook pauseHook);

    struct Event {
        std::int64_t dueUs;
        std::uint64_t sequence;
        std::weak_ptr<const void> owner;
        std::function<void()> run;
    };
    struct Later {
        bool operator()(const Event& a, const Event& b) const {
            return a.dueUs != b.dueUs ? a.dueUs > b.dueUs : a.sequence > b.sequence;
        }
    };
    struct Stage {
        FullScreenShow show;
        std::int64_t openedUs = 0;
        bool rewardEarned = false;
        FullScreenAdView view;
    };

    void UpdateStage(std::int64_t nowUs);
    FullScreenAdView ViewAt(const Stage& stage, std::int64_t nowUs) const;
    std::optional<std::int64_t> RewardDueUs(const Stage& stage) const;
    void PostPause(bool paused);

    AdSimulation settings_;
    RealClock clock_;
    AdPresenter& presenter_;
    AppPauseHook pauseHook_;
    std::priority_queue<Event, std::vector<Event>, Later> events_;
    std::vector<Event> due_;  // kept between Ticks so a frame allocates nothing
    std::uint64_t nextSequence_ = 0;
    std::uint64_t rng_;
    std::optional<Stage> stage_;
    std::function<void(bool)> consentAnswered_;
    int lastBannerId_ = 0;
    struct BannerClick {
        std::weak_ptr<const void> owner;
        std::function<void()> clicked;
    };
    std::map<int, BannerClick> bannerClicks_;
    // Events owned by the runtime itself (pause notifications) expire with it.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace pm::ads
