/*
 * Keeps one app-open ad ready: network initialisation leads to the first load, and closing an ad
 * leads to the next. A failed load or show is not retried here.
 */
#include "game/ads/AppOpenAdController.h"

#include "engine/object/Engine.h"
#include "engine/platform/Log.h"
#include "game/ads/AppOpenAdEvents.h"
#include "packages/ads/PrimaryAds.h"

namespace pm::game {

void AppOpenAdController::OnSceneStart() {
    GetEngine().Service<ads::PrimaryAds>()->Initialize(Bound([this](const ads::InitializationStatus&) { LoadAppOpenAd(); }));
}

void AppOpenAdController::LoadAppOpenAd() {
    // The old ad is let go before the request, so IsAdAvailable is false until the new one
    // arrives.
    if (appOpenAd) appOpenAd->Destroy();
    appOpenAd.reset();
    RequestAppOpenAd(*this, *GetEngine().Service<ads::PrimaryAds>(), _adUnitId, [this](std::shared_ptr<ads::AppOpenAd> ad) {
        appOpenAd = ad;
        RegisterAppOpenHandlers(*this, *ad, {.closed = [this] { LoadAppOpenAd(); }});
    });
}

void AppOpenAdController::ShowAppOpenAd() {
    // The null test must come first, because CanShowAd is called through the pointer.
    if (IsAdAvailable() && appOpenAd->CanShowAd()) {
        Log::Info("Showing app open ad.");
        appOpenAd->Show();
    } else {
        Log::Error("App open ad is not ready yet.");
    }
}

}  // namespace pm::game
