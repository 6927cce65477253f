#include "game/ads/AppOpenAdController.h"

#include "engine/object/Engine.h"
#include "engine/platform/Log.h"
#include "game/ads/AppOpenAdEvents.h"
#include "packages/ads/PrimaryAds.h"

namespace pm::game {

void AppOpenAdController::OnSceneStart() {
    auto* primary = GetEngine().Service<ads::PrimaryAds>();
    if (!primary) {
        Log::Error("AppOpenAdController: the primary ad network is not provided by GameServices; no app open ad");
        return;
    }
    std::weak_ptr<int> alive = alive_;
    primary->Initialize([this, alive](const ads::InitializationStatus&) {
        if (!alive.expired()) LoadAppOpenAd();
    });
}

void AppOpenAdController::OnDestroyed() { alive_.reset(); }

void AppOpenAdController::LoadAppOpenAd() {
    auto* primary = GetEngine().Service<ads::PrimaryAds>();
    if (!primary) return;
    if (appOpenAd) appOpenAd->Destroy();
    appOpenAd.reset();
    std::weak_ptr<int> alive = alive_;
    RequestAppOpenAd(*primary, _adUnitId, alive_, [this, alive](std::shared_ptr<ads::AppOpenAd> ad) {
        appOpenAd = ad;
        RegisterAppOpenHandlers(*ad, alive, nullptr, [this] { LoadAppOpenAd(); });
    });
}

void AppOpenAdController::ShowAppOpenAd() {
    if (IsAdAvailable() && appOpenAd->CanShowAd()) {
        Log::Info("Showing app open ad.");
        appOpenAd->Show();
    } else {
        Log::Error("App open ad is not ready yet.");
    }
}

}  // namespace pm::game
