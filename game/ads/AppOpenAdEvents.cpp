/*
 * Holds the two steps of an app-open ad's life that its owners share. RequestAppOpenAd loads an ad
 * and hands it over only on success; the owner then passes it to RegisterAppOpenHandlers, which
 * attaches the logging and the owner's reactions.
 */
#include "game/ads/AppOpenAdEvents.h"

#include <fmt/format.h>

#include "engine/object/Behaviour.h"
#include "engine/platform/Log.h"
#include "packages/ads/PrimaryAds.h"

namespace pm::game {

void RequestAppOpenAd(Behaviour& owner, ads::PrimaryAds& primary, const std::string& unitId,
                      std::function<void(std::shared_ptr<ads::AppOpenAd>)> loaded) {
    Log::Info("Loading the app open ad.");
    primary.LoadAppOpen(unitId, ads::AdRequest{},
                        owner.Bound([loaded](std::shared_ptr<ads::AppOpenAd> ad, std::optional<ads::AdError> error) {
                            // An answer with neither an error nor an ad also counts as a failure,
                            // so `loaded` never receives a null ad. It is not told of failures
                            // either; they are only logged.
                            if (error || !ad) {
                                const std::string text = error ? ads::ToString(*error) : "no ad was returned";
                                Log::Error("app open ad failed to load an ad with error : " + text);
                                return;
                            }
                            Log::Info("App open ad loaded with response : " + ad->ResponseInfo());
                            loaded(std::move(ad));
                        }));
}

void RegisterAppOpenHandlers(Behaviour& owner, ads::AppOpenAd& ad, AppOpenReactions reactions) {
    // The paid, impression and click handlers capture nothing of the owner, so they are set
    // without binding.
    ad.onAdPaid = [](const ads::AdValue& value) {
        Log::Info(fmt::format("App open ad paid {} {}.", value.valueMicros, value.currencyCode));
    };
    ad.onAdImpressionRecorded = [] { Log::Info("App open ad recorded an impression."); };
    ad.onAdClicked = [] { Log::Info("App open ad was clicked."); };
    // Each reaction is copied into its handler, since `reactions` is gone when this function
    // returns. An empty std::function throws when called, hence the test before each call.
    ad.onAdFullScreenContentOpened = owner.Bound([opened = reactions.opened] {
        if (opened) opened();
        Log::Info("App open ad full screen content opened.");
    });
    ad.onAdFullScreenContentClosed = owner.Bound([closed = reactions.closed] {
        Log::Info("App open ad full screen content closed.");
        if (closed) closed();
    });
    ad.onAdFullScreenContentFailed = owner.Bound([failed = reactions.failed](const ads::AdError& error) {
        Log::Error("App open ad failed to open full screen content with error : " + ads::ToString(error));
        if (failed) failed();
    });
}

}  // namespace pm::game
