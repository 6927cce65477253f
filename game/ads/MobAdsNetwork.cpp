/*
 * Runs the game's ads from boot onward: it gathers consent, starts both networks and loads the
 * main menu, with or without ads. Interstitial and rewarded requests try the primary network first
 * and fall back to the secondary one. The flags fullScreenShown_, isAdRunning, isAdClosed and
 * resumeFromOwnAppOpen_ tie the formats together: they refuse overlapping interstitial and
 * rewarded requests and decide whether a return to the game may open an app-open ad. Each primary
 * full-screen ad requests its successor when it closes.
 */
#include "game/ads/MobAdsNetwork.h"

#include <exception>
#include <utility>

#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Url.h"
#include "engine/store/Store.h"
#include "game/ads/AppOpenAdEvents.h"
#include "game/core/PrefKeys.h"
#include "game/core/Prefs.h"

namespace pm::game {

MobAdsNetwork* MobAdsNetwork::instance = nullptr;

namespace {

// Covers a failed load that came without an error object, so callers can log the result directly.
std::string ErrorText(const std::optional<ads::AdError>& error) {
    return error ? ads::ToString(*error) : std::string("no ad was returned");
}

// Callers' callbacks and the networks may throw; an ad must never take the game down with it.
template <class Fn>
void Guarded(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        // Only exceptions derived from std::exception stop here; what the callable had left to do
        // after the throw is skipped.
        Log::Info(e.what());
    }
}

}  // namespace

MobAdsNetwork::~MobAdsNetwork() {
    // Without a shutdown (the engine simply destroyed) no destroyed hook ran.
    if (instance == this) instance = nullptr;
}

void MobAdsNetwork::OnCreated() {
    GetEngine().KeepAcrossLoads(GetObject());
    // A second copy destroys its object and leaves before it fetches the services, so the first
    // one stays the only instance.
    if (instance != nullptr && instance != this) {
        GetEngine().Destroy(GetObject());
        return;
    }
    instance = this;
    primary_ = GetEngine().Service<ads::PrimaryAds>();
    secondary_ = GetEngine().Service<ads::SecondaryAds>();
}

void MobAdsNetwork::OnDestroyed() {
    // The secondary network was given `this` as its listener, so it has to let go before the
    // object disappears. The null test covers a duplicate, which never fetched the service.
    if (secondary_) secondary_->DetachListener(this);
    // Only the registered instance clears the pointer; a duplicate being destroyed must leave the
    // first one in place.
    if (instance == this) instance = nullptr;
}

void MobAdsNetwork::OnSceneStart() {
    if (!consentController) {
        Log::Error("MobAdsNetwork: no consent controller is set in the scene; ads stay off");
        StartRoutine(LoadMainMenuWithoutAds());
        return;
    }
    // Stored consent starts the ads at once, without waiting for the gathering below, which still
    // runs to refresh it.
    if (consentController->CanRequestAds()) InitializeAds();
    consentController->GatherConsent(
        Bound([this](std::optional<std::string> error) { OnConsentGathered(std::move(error)); }));
}

void MobAdsNetwork::OnConsentGathered(std::optional<std::string> error) {
    if (error) {
        Log::Error("Failed to gather consent with error: " + *error);
        // An error does not settle the matter by itself: the preference is set to 0, but the test
        // below may still allow ads on consent that was stored earlier.
        Prefs().SetInt(keys::kConsent, 0);
    }
    if (consentController && consentController->CanRequestAds()) {
        Log::Info("Hollet consent updated.");
        InitializeAds();
    } else {
        StartRoutine(LoadMainMenuWithoutAds());
    }
}

Routine MobAdsNetwork::LoadMainMenuWithoutAds() {
    co_await WaitRealtime(1.5);
    OpenMainMenu();
}

void MobAdsNetwork::InitializeAds() {
    // Consent from an earlier run lets the ads start before the consent step and again after it:
    // one initialisation, one boot routine, one load of the main menu.
    if (adsInitStarted_) return;
    // Set before anything is started, so a second call returns early whether or not the networks
    // have answered yet.
    adsInitStarted_ = true;
    // The simulated primary network raises every event from the frame's ad tick, on the main thread.
    primary_->Initialize(
        Bound([this](const ads::InitializationStatus&) { StartRoutine(FinishInitializationNextFrame()); }));
    gameId = PlexaIdAndroid;
    // `this` becomes the listener whose On... methods at the end receive the secondary network's
    // events.
    if (!secondary_->IsInitialized() && secondary_->IsSupported()) secondary_->Initialize(gameId, TestMode, this);
    // The boot timer starts now and does not wait for either network, so a slow or failed
    // initialisation cannot hold up the main menu.
    StartRoutine(LoadMainMenu());
}

// The network's completion is handled in the next frame, outside the network's own callback.
Routine MobAdsNetwork::FinishInitializationNextFrame() {
    co_await WaitNextFrame();
    OnPrimaryInitialized();
}

void MobAdsNetwork::OnPrimaryInitialized() {
    initialized = true;
    // The first request of each format. Later ones come from the closed handlers and from show
    // calls that found no ad ready.
    RequestBanner();
    RequestCustomBanner();
    RequestInterstitial();
    RequestRewarded();
    LoadAppOpenAd();
}

Routine MobAdsNetwork::LoadMainMenu() {
    // The app-open ad gets 3 seconds to load. The menu follows 2 seconds after the attempt to show
    // it, 5 seconds in all, whether or not an ad appeared.
    co_await WaitRealtime(3.0);
    ShowAppOpenAd();
    co_await WaitRealtime(2.0);
    OpenMainMenu();
}

void MobAdsNetwork::OpenMainMenu() {
    Log::Info(fmt::format("Boot: loading \"{}\"", menuScene));
    GetEngine().LoadScene(menuScene);
}

// ---------------------------------------------------------------- banners

std::shared_ptr<ads::BannerView> MobAdsNetwork::MakeBanner(const std::string& unitId, int position, const char* which) {
    // A number outside the valid positions gives a null banner, and both callers then stop without
    // a request.
    const auto at = ads::AdPositionFromNumber(position);
    if (!at) {
        Log::Error(fmt::format("MobAdsNetwork: the {} position {} is not a banner position (0 to 6); no {} is requested",
                               which, position, which));
        return nullptr;
    }
    // Every banner type other than SmartBanner gets the standard size.
    const ads::AdSize size = bannerType == AdSizes::SmartBanner ? ads::AdSize::AdaptiveFullWidth() : ads::AdSize::Banner();
    return primary_->CreateBanner(unitId, size, *at);
}

void MobAdsNetwork::RequestBanner() {
    if (bannerView) bannerView->Destroy();
    bannerView = MakeBanner(Corvane_Banner, bannerPosition, "banner");
    if (!bannerView) return;
    // The handlers are stored in the view itself, so they hold a plain pointer; a shared one would
    // make the view keep itself alive.
    ads::BannerView* view = bannerView.get();
    view->onBannerAdLoaded = Bound([this, view] {
        // The load finishes later, so it applies whatever was last asked for. A ShowBanner or
        // HideBanner made while the ad was loading is therefore not lost.
        if (statusOfBanner == BannerStatus::Show)
            view->Show();
        else
            view->Hide();
    });
    view->onBannerAdLoadFailed = [](const ads::AdError& error) {
        Log::Error("Banner failed to load an ad with error : " + ads::ToString(error));
    };
    // The handlers are in place before the load begins, so that its result cannot be missed.
    view->LoadAd(ads::AdRequest{});
}

void MobAdsNetwork::RequestCustomBanner() {
    if (customBannerView) customBannerView->Destroy();
    customBannerView = MakeBanner(Corvane_Custom_Banner, customBannerPosition, "custom banner");
    if (!customBannerView) return;
    ads::BannerView* view = customBannerView.get();
    view->onBannerAdLoaded = Bound([this, view] {
        // Unlike the plain banner, this one also records whether its latest finished load
        // succeeded.
        isCustomBannerLoaded = true;
        if (statusOfCustomBanner == BannerStatus::Show)
            view->Show();
        else
            view->Hide();
    });
    view->onBannerAdLoadFailed = Bound([this](const ads::AdError& error) {
        isCustomBannerLoaded = false;
        Log::Error("Custom banner failed to load an ad with error : " + ads::ToString(error));
    });
    view->LoadAd(ads::AdRequest{});
}

void MobAdsNetwork::ShowBanner() {
    // The wish is stored even without a view, so a banner created later follows it when it loads.
    statusOfBanner = BannerStatus::Show;
    if (bannerView) bannerView->Show();
}

void MobAdsNetwork::HideBanner() {
    statusOfBanner = BannerStatus::Hide;
    if (bannerView) bannerView->Hide();
}

void MobAdsNetwork::ShowCustomBanner() {
    statusOfCustomBanner = BannerStatus::Show;
    if (customBannerView) customBannerView->Show();
}

void MobAdsNetwork::HideCustomBanner() {
    statusOfCustomBanner = BannerStatus::Hide;
    if (customBannerView) customBannerView->Hide();
}

void MobAdsNetwork::RemoveBanner() {
    if (!bannerView) return;
    bannerView->Destroy();
    // Clearing the pointer turns later show and hide calls into mere status changes until
    // RequestBanner makes a new view. The custom banner is not affected.
    bannerView.reset();
}

// ---------------------------------------------------------------- interstitial

void MobAdsNetwork::RequestInterstitial() {
    if (interstitial1) interstitial1->Destroy();
    // With the pointer empty until the new ad arrives, a show in the meantime falls through to the
    // secondary network.
    interstitial1.reset();
    primary_->LoadInterstitial(
        Corvane_Interstitial1, ads::AdRequest{},
        Bound([this](std::shared_ptr<ads::InterstitialAd> ad, std::optional<ads::AdError> error) {
            // A failed load is not retried from here; the next request comes from ShowInterstitial
            // when it finds no ad.
            if (error || !ad) {
                isAdRunning = false;
                Log::Error("interstitial ad1 failed to load an ad with error : " + ErrorText(error));
                return;
            }
            Log::Info("Interstitial ad1 loaded with response : " + ad->ResponseInfo());
            interstitial1 = ad;
            ad->onAdFullScreenContentClosed = Bound([this] {
                Log::Info("Interstitial ad1 full screen content closed.");
                fullScreenShown_ = false;
                RequestInterstitial();
                isAdRunning = false;
                // Tells OnApplicationPause that the next return to the game comes from an ad, so
                // it does not answer with an app-open ad.
                isAdClosed = true;
            });
        }));
}

// A show now would take the ad on screen down unheard, without its closed line and callbacks.
bool MobAdsNetwork::RefusedWhileAnAdShows(const char* line) {
    if (fullScreenShown_) Log::Info(line);
    return fullScreenShown_;
}

void MobAdsNetwork::PrepareShow(ads::FullScreenAd& ad, std::string openedLine, std::string failedLine) {
    ad.onAdFullScreenContentOpened = Bound([this, openedLine] {
        isAdRunning = true;
        Log::Info(openedLine);
    });
    ad.onAdFullScreenContentFailed = Bound([this, failedLine](const ads::AdError& error) {
        fullScreenShown_ = false;
        isAdRunning = false;
        Log::Info(failedLine + ads::ToString(error));
    });
    // Set when the show is requested, not when the ad opens, so a second request in between is
    // refused as well. Every way an ad can end must clear it again, or later interstitial and
    // rewarded requests would all be refused.
    fullScreenShown_ = true;
}

void MobAdsNetwork::ShowSecondary(const std::string& placementId) {
    // Marked as closed ahead of the show, so that a resume caused by this ad is not answered with
    // an app-open ad.
    isAdClosed = true;
    fullScreenShown_ = true;
    secondary_->Show(placementId);
}

void MobAdsNetwork::ShowInterstitial() {
    if (RefusedWhileAnAdShows("Interstitial not shown: another full-screen ad is on screen.")) return;
    Guarded([&] {
        if (interstitial1 && interstitial1->CanShowAd()) {
            PrepareShow(*interstitial1, "Interstitial opened.", "Interstitial failed with error : ");
            interstitial1->Show();
            return;
        }
        if (secondary_->IsInitialized()) {
            ShowSecondary(InterstitialPlacementId);
        } else {
            secondary_->Load(InterstitialPlacementId);
        }
        // Reached only when the primary network had nothing to show, to have an ad for the next
        // call. An ad that was shown is replaced by its closed handler instead.
        RequestInterstitial();
    });
}

// ---------------------------------------------------------------- rewarded

void MobAdsNetwork::RequestRewarded() {
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd.reset();
    primary_->LoadRewarded(
        Corvane_Rewarded, ads::AdRequest{},
        Bound([this](std::shared_ptr<ads::RewardedAd> ad, std::optional<ads::AdError> error) {
            if (error || !ad) {
                isAdRunning = false;
                isRewardedAdLoaded = false;
                Log::Info("Rewarded ad failed to load an ad with error : " + ErrorText(error));
                return;
            }
            Log::Info("Rewarded ad loaded with response : " + ad->ResponseInfo());
            rewardedAd = ad;
            // ShowRewardedAd does not rely on this flag; it asks the ad itself through CanShowAd.
            isRewardedAdLoaded = true;
            ad->onAdFullScreenContentClosed = Bound([this] {
                fullScreenShown_ = false;
                RequestRewarded();
                Log::Info("Rewarded ad full screen content closed.");
                isAdRunning = false;
                isAdClosed = true;
            });
        }));
}

void MobAdsNetwork::ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail) {
    // The ad on screen keeps its own callbacks; this request gets its answer at once.
    if (RefusedWhileAnAdShows("Rewarded ad not shown: another full-screen ad is on screen.")) {
        if (Fail) Guarded(Fail);
        return;
    }
    // Stored in members because the reward may come later from either network: through the Show
    // callback below or through OnShowComplete.
    successAction = std::move(Success);
    failAction = std::move(Fail);
    Guarded([&] {
        // A shown ad stays held until its replacement loads: it counts as none.
        if (rewardedAd && rewardedAd->CanShowAd()) {
            PrepareShow(*rewardedAd, "Rewarded opened.", "Rewarded failed  with error : ");
            rewardedAd->Show(Bound([this](const ads::Reward&) {
                // Runs when the reward is granted, not when the ad closes. The copy keeps the
                // function alive if it replaces successAction while running. fullScreenShown_ is
                // still set until the ad closes, so another ad requested from the callback before
                // then is refused.
                if (auto success = successAction) Guarded(success);
            }));
            return;
        }
        if (secondary_->IsInitialized()) {
            ShowSecondary(RewardedPlacementId);
            return;
        }
        // Neither network can show an ad, so the caller is told at once and a new primary ad is
        // requested. The copy serves the same purpose as the one for success.
        if (auto fail = failAction) fail();
        RequestRewarded();
    });
}

// ---------------------------------------------------------------- app open

void MobAdsNetwork::LoadAppOpenAd() {
    if (appOpenAd) appOpenAd->Destroy();
    appOpenAd.reset();
    // Only a successful load reaches this callback, so `ad` is not null and a failure leaves
    // appOpenAd empty.
    RequestAppOpenAd(*this, *primary_, CorvaneAppOpen, [this](std::shared_ptr<ads::AppOpenAd> ad) {
        appOpenAd = ad;
        RegisterAppOpenHandlers(*this, *ad,
                                {.opened = [this] { isAppOpenRunning = true; },
                                 .closed =
                                     [this] {
                                         fullScreenShown_ = false;
                                         isAppOpenRunning = false;
                                         // Closing the ad can itself bring the game back to the
                                         // foreground; this one-time mark keeps that return from
                                         // opening the ad loaded next.
                                         resumeFromOwnAppOpen_ = true;
                                         LoadAppOpenAd();
                                     },
                                 .failed = [this] { fullScreenShown_ = false; }});
    });
}

void MobAdsNetwork::ShowAppOpenAd() {
    Guarded([&] {
        if (appOpenAd && appOpenAd->CanShowAd()) {
            Log::Info("Showing app open ad.");
            // From here until the closed or failed reaction, interstitial and rewarded requests
            // are refused.
            fullScreenShown_ = true;
            appOpenAd->Show();
        } else {
            Log::Info("App open ad is not ready yet.");
        }
    });
}

void MobAdsNetwork::OnApplicationPause(bool paused) {
    if (paused) return;
    // Read and cleared on every return, before any early exit, so the mark covers one return only.
    const bool fromOwnAppOpen = std::exchange(resumeFromOwnAppOpen_, false);
    if (!AppOpenRequired || isAdRunning || fromOwnAppOpen) return;
    // For example, a rewarded ad closes and sets isAdClosed: the first return clears it and shows
    // nothing, and the next one may show an app-open ad.
    if (isAdClosed) {
        isAdClosed = false;  // the return was from a full-screen ad
        return;
    }
    if (!isAppOpenRunning) ShowAppOpenAd();
}

// ---------------------------------------------------------------- rating

void MobAdsNetwork::RateUs() {
    // The name goes unchanged into the store address, so an unsuitable one is reported here
    // instead of being opened.
    if (!IsPackageName(PackageName)) {
        Log::Error(fmt::format("RateUs: \"{}\" is not a package name like com.studio.game; set ads.package_name to "
                               "open the store page",
                               PackageName));
        return;
    }
    GetEngine().Service<Application>()->OpenURL("market://details?id=" + PackageName);
}

// ---------------------------------------------------------------- secondary network

void MobAdsNetwork::OnInitializationComplete() {
    // The first load of both placements; after that, OnShowComplete reloads the placement that was
    // just used.
    secondary_->Load(InterstitialPlacementId);
    secondary_->Load(RewardedPlacementId);
    Log::Info("PlexaAds OnInitializationComplete");
}

void MobAdsNetwork::OnInitializationFailed(ads::SecondaryInitError, const std::string&) {
    Log::Info("PlexaAds OnInitializationFailed");
}

void MobAdsNetwork::OnAdLoaded(const std::string&) { Log::Info("PlexaAds OnPlexaAdsAdLoaded"); }

void MobAdsNetwork::OnAdFailedToLoad(const std::string&, ads::SecondaryLoadError, const std::string&) {
    Log::Info("PlexaAds OnPlexaAdsFailedToLoad");
}

// Only logged: ShowSecondary has already set fullScreenShown_, and isAdRunning is not raised for
// this network's ads.
void MobAdsNetwork::OnShowStart(const std::string&) { Log::Info("PlexaAds OnPlexaAdsShowStart"); }

void MobAdsNetwork::OnShowClick(const std::string&) { Log::Info("PlexaAds OnPlexaAdsShowClick"); }

void MobAdsNetwork::OnShowFailure(const std::string&, ads::SecondaryShowError, const std::string&) {
    // Without this reset, the failed ad would go on blocking every later interstitial and rewarded
    // request.
    fullScreenShown_ = false;
    isAdRunning = false;
    Log::Info("PlexaAds OnPlexaAdsShowFailure");
}

void MobAdsNetwork::OnShowComplete(const std::string& placementId, ads::ShowCompletionState state) {
    if (placementId == InterstitialPlacementId) secondary_->Load(InterstitialPlacementId);
    if (placementId == RewardedPlacementId) {
        // A video closed before its end earns nothing.
        if (state == ads::ShowCompletionState::Completed)
            if (auto success = successAction) Guarded(success);
        // The next video is loaded whether or not this one earned its reward.
        secondary_->Load(RewardedPlacementId);
    }
    // Cleared after the success callback has run, so a rewarded ad requested inside that callback
    // is refused and its Fail runs at once.
    fullScreenShown_ = false;
    isAdRunning = false;
    isAdClosed = true;
    Log::Info("PlexaAds OnPlexaAdsShowComplete");
}

}  // namespace pm::game
