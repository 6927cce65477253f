#pragma once
#include <functional>
#include <memory>
#include <string>

namespace pm::ads {
class AppOpenAd;
class PrimaryAds;
}  // namespace pm::ads

namespace pm::game {

// The load and the event handlers that MobAdsNetwork and AppOpenAdController share.

// Asks for an app-open ad and logs the result; `loaded` gets the ad when one came. Nothing runs
// once `alive` has expired.
void RequestAppOpenAd(ads::PrimaryAds& primary, const std::string& unitId, std::weak_ptr<void> alive,
                      std::function<void(std::shared_ptr<ads::AppOpenAd>)> loaded);

// Logs every event of the ad; `opened` runs just before its log line, `closed` just after its own
// (the caller then loads the next ad).
void RegisterAppOpenHandlers(ads::AppOpenAd& ad, std::weak_ptr<void> alive, std::function<void()> opened,
                             std::function<void()> closed);

}  // namespace pm::game
