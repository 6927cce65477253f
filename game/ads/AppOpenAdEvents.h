#pragma once
#include <functional>
#include <memory>
#include <string>

namespace pm {
class Behaviour;
}

namespace pm::ads {
class AppOpenAd;
class PrimaryAds;
}  // namespace pm::ads

namespace pm::game {

// The load and the event handlers that MobAdsNetwork and AppOpenAdController share. Whatever the
// ad calls back is bound to `owner`: nothing runs once it is gone.

// Asks for an app-open ad and logs the result; `loaded` gets the ad when one came.
void RequestAppOpenAd(Behaviour& owner, ads::PrimaryAds& primary, const std::string& unitId,
                      std::function<void(std::shared_ptr<ads::AppOpenAd>)> loaded);

// What an owner does beside the logged events of its ad; each may be empty.
struct AppOpenReactions {
    std::function<void()> opened;  // just before the opened line
    std::function<void()> closed;  // just after the closed line (the owner loads the next ad)
    std::function<void()> failed;  // just after the failure line
};

// Logs every event of the ad and runs the owner's reactions.
void RegisterAppOpenHandlers(Behaviour& owner, ads::AppOpenAd& ad, AppOpenReactions reactions);

}  // namespace pm::game
