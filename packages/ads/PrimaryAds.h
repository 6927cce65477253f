#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "packages/ads/AdTypes.h"
#include "packages/ads/AdsRuntime.h"

namespace pm::ads {

// Handlers are plain fields: assigning one replaces the previous one, so registering handlers
// again before each show never doubles them. Every handler is raised from AdsRuntime::Tick.

// A loaded full-screen ad of the primary network. It can be shown once; Destroy forgets it, and
// after that none of its handlers runs again.
inline const Reward kSimulatedReward{"Reward", 10};

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    std::function<void()> onAdFullScreenContentOpened;
    std::function<void()> onAdFullScreenContentClosed;
    std::function<void(const AdError&)> onAdFullScreenContentFailed;
    std::function<void(const AdValue&)> onAdPaid;
    std::function<void()> onAdImpressionRecorded;
    std::function<void()> onAdClicked;

    AdFormat Format() const { return format_; }
    const std::string& UnitId() const { return unitId_; }
    // The network's description of the response that filled this ad, for logs.
    const std::string& ResponseInfo() const { return responseInfo_; }
    // True until the ad has been shown or destroyed.
    bool CanShowAd() const;
    bool IsDestroyed() const { return destroyed_; }
    void Destroy();

    // Made by PrimaryAds when a load fills.
    FullScreenAd(std::weak_ptr<AdsRuntime> runtime, AdFormat format, std::string unitId, std::string responseInfo);

protected:
    void ShowAd(std::function<void(const Reward&)> onReward);

private:
    void FailToShow(AdErrorCode code, std::string message);

    std::weak_ptr<AdsRuntime> runtime_;
    AdFormat format_;
    std::string unitId_;
    std::string responseInfo_;
    bool shown_ = false;
    bool destroyed_ = false;
    std::function<void(const Reward&)> onReward_;
};

class InterstitialAd final : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    void Show() { ShowAd(nullptr); }
};

class RewardedAd final : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    // `onUserEarnedReward` runs only when the ad was watched to the end.
    void Show(std::function<void(const Reward&)> onUserEarnedReward) { ShowAd(std::move(onUserEarnedReward)); }
    Reward GetReward() const { return kSimulatedReward; }
};

class AppOpenAd final : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    void Show() { ShowAd(nullptr); }
};

// A banner at a fixed position. It is on screen while it is loaded and wanted visible; a new view
// is wanted visible, and Hide keeps it off screen, across loads, until Show.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(std::weak_ptr<AdsRuntime> runtime, std::string unitId, AdSize size, AdPosition position);
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    std::function<void()> onBannerAdLoaded;
    std::function<void(const AdError&)> onBannerAdLoadFailed;
    std::function<void(const AdValue&)> onAdPaid;
    std::function<void()> onAdImpressionRecorded;
    std::function<void()> onAdClicked;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    bool IsLoaded() const { return loaded_; }
    bool IsOnScreen() const { return onScreen_; }
    bool IsDestroyed() const { return destroyed_; }
    int Id() const { return id_; }
    AdSize Size() const { return size_; }
    AdPosition Position() const { return position_; }
    const std::string& UnitId() const { return unitId_; }
    const std::string& ResponseInfo() const { return responseInfo_; }

private:
    void Refresh();

    std::weak_ptr<AdsRuntime> runtime_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    int id_ = 0;
    bool loaded_ = false;
    bool wanted_ = true;
    bool onScreen_ = false;
    bool impressionDue_ = false;
    bool destroyed_ = false;
    std::string responseInfo_;
    int loadsMade_ = 0;
};

struct InitializationStatus {
    std::map<std::string, bool> adapterReady;  // adapter name -> ready
};

// The primary network's entry point: initialisation and loads of the four formats.
class PrimaryAds {
public:
    explicit PrimaryAds(std::shared_ptr<AdsRuntime> runtime);

    // Completes after the initialisation latency; later calls complete at the next Tick once done.
    void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    bool IsInitialized() const { return initialized_; }

    std::shared_ptr<BannerView> CreateBanner(std::string unitId, AdSize size, AdPosition position);

    template <class Ad>
    using LoadCallback = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;
    void LoadInterstitial(std::string unitId, const AdRequest& request, LoadCallback<InterstitialAd> done);
    void LoadRewarded(std::string unitId, const AdRequest& request, LoadCallback<RewardedAd> done);
    void LoadAppOpen(std::string unitId, const AdRequest& request, LoadCallback<AppOpenAd> done);

private:
    template <class Ad>
    void Load(AdFormat format, std::string unitId, LoadCallback<Ad> done);

    std::shared_ptr<AdsRuntime> runtime_;
    bool initialized_ = false;
    bool initializing_ = false;
    std::vector<std::function<void(const InitializationStatus&)>> waiting_;
    int loadsMade_ = 0;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace pm::ads
