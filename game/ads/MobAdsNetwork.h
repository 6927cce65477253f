#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "game/ads/ConsentController.h"
#include "packages/ads/PrimaryAds.h"
#include "packages/ads/SecondaryAds.h"

namespace pm::game {

enum class AdSizes { Banner = 0, SmartBanner = 1 };
enum class BannerStatus { Show = 0, Hide = 1 };

// The one ad orchestrator: it lives in the boot scene, survives every load and serves every ad of
// the game from the primary network, falling back to the secondary one. At boot it gathers consent,
// initialises both networks and opens the main menu; when the app comes back to the foreground it
// shows an app-open ad.
class MobAdsNetwork : public Behaviour, public ads::SecondaryAdsListener {
public:
    MobAdsNetwork() = default;
    ~MobAdsNetwork();
    MobAdsNetwork(const MobAdsNetwork&) = delete;
    MobAdsNetwork& operator=(const MobAdsNetwork&) = delete;

    // The live orchestrator, or nullptr.
    static MobAdsNetwork* instance;

    // The ad held of each format; empty until loaded.
    std::shared_ptr<ads::InterstitialAd> interstitial1;
    std::shared_ptr<ads::BannerView> bannerView;
    std::shared_ptr<ads::BannerView> customBannerView;
    std::shared_ptr<ads::RewardedAd> rewardedAd;
    std::shared_ptr<ads::AppOpenAd> appOpenAd;

    // Set in the scene.
    Ref<ConsentController> consentController;
    std::string PackageName;
    bool TestMode = false;
    std::string PlexaIdAndroid;
    std::string gameId;
    std::string RewardedPlacementId = "Rewarded_Android";
    std::string InterstitialPlacementId = "Interstitial_Android";
    AdSizes bannerType = AdSizes::Banner;
    int bannerPosition = 0;
    int customBannerPosition = 0;
    BannerStatus statusOfBanner = BannerStatus::Show;
    BannerStatus statusOfCustomBanner = BannerStatus::Show;
    std::string Corvane_Banner = "ca-app-pub-3940256099942544/6300978111";
    std::string Corvane_Custom_Banner = "ca-app-pub-3940256099942544/6300978111";
    std::string Corvane_Interstitial1 = "ca-app-pub-3940256099942544/1033173712";
    std::string Corvane_Rewarded = "ca-app-pub-3940256099942544/5224354917";
    bool AppOpenRequired = false;
    std::string CorvaneAppOpen = "ca-app-pub-3940256099942544/3419835294";
    std::string menuScene = "0_MainMenu";  // the menu the boot opens after its waits

    bool initialized = false;       // the primary network finished initialising
    bool isAdRunning = false;       // a full-screen ad is open
    bool isAdClosed = false;        // a full-screen ad just closed: the next return shows no app-open ad
    bool isAppOpenRunning = false;  // an app-open ad is open
    bool isCustomBannerLoaded = false;
    bool isRewardedAdLoaded = false;
    std::function<void()> successAction;
    std::function<void()> failAction;

    void ShowInterstitial();
    // `Success` runs when the reward is earned (the video watched to its end); `Fail` runs at once
    // when neither network has a rewarded ad to show.
    void ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail);
    void ShowBanner();
    void HideBanner();
    void ShowCustomBanner();
    void HideCustomBanner();
    void RemoveBanner();
    void LoadAppOpenAd();
    void ShowAppOpenAd();
    // Opens the game's store page for rating.
    void RateUs();

    // Both networks initialised (at most once per orchestrator) and the boot routine started.
    void InitializeAds();
    bool AdsInitializationStarted() const { return adsInitStarted_; }

    // The secondary network's events.
    void OnInitializationComplete() override;
    void OnInitializationFailed(ads::SecondaryInitError error, const std::string& message) override;
    void OnAdLoaded(const std::string& placementId) override;
    void OnAdFailedToLoad(const std::string& placementId, ads::SecondaryLoadError error,
                          const std::string& message) override;
    void OnShowStart(const std::string& placementId) override;
    void OnShowClick(const std::string& placementId) override;
    void OnShowFailure(const std::string& placementId, ads::SecondaryShowError error,
                       const std::string& message) override;
    void OnShowComplete(const std::string& placementId, ads::ShowCompletionState state) override;

protected:
    void OnCreated() override;
    void OnSceneStart() override;
    void OnDestroyed() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnConsentGathered(std::optional<std::string> error);
    Routine FinishInitializationNextFrame();
    void OnPrimaryInitialized();
    void RequestBanner();
    void RequestCustomBanner();
    std::shared_ptr<ads::BannerView> MakeBanner(const std::string& unitId, int position, const char* which);
    void RequestInterstitial();
    void RequestRewarded();
    // True, after writing `line`, while a full-screen ad of ours is up.
    bool RefusedWhileAnAdShows(const char* line);
    // The opened and failed handlers of a primary full-screen ad about to show, with their lines.
    void PrepareShow(ads::FullScreenAd& ad, std::string openedLine, std::string failedLine);
    void ShowSecondary(const std::string& placementId);
    Routine LoadMainMenu();
    void OpenMainMenu();
    Routine LoadMainMenuWithoutAds();

    ads::PrimaryAds* primary_ = nullptr;
    ads::SecondaryAds* secondary_ = nullptr;
    bool adsInitStarted_ = false;
    // Our own app-open ad closing raises a resume of the app: that one must not show the next ad.
    bool resumeFromOwnAppOpen_ = false;
    // A full-screen ad we showed, from its show until its own closed or failed event: while it is up,
    // no other show is asked for.
    bool fullScreenShown_ = false;
};

}  // namespace pm::game
