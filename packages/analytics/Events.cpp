/*
 * Maps the event enums to the fixed lower-case texts used in the log. Each overload is a plain
 * switch with no shared state, and the views point at string literals, so they stay valid for the
 * whole run.
 */
#include "packages/analytics/Events.h"

namespace pm::analytics {

std::string_view ToText(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    // Reached only by a value cast from outside the enum. Without a default case, compilers that
    // check switches can warn when a new enumerator has no text.
    return {};
}

std::string_view ToText(AdAction action) {
    switch (action) {
        case AdAction::Clicked: return "clicked";
        case AdAction::Show: return "show";
        case AdAction::FailedShow: return "failed_show";
        case AdAction::RewardReceived: return "reward_received";
        case AdAction::Request: return "request";
        case AdAction::Loaded: return "loaded";
    }
    return {};
}

std::string_view ToText(AdType type) {
    switch (type) {
        case AdType::Video: return "video";
        case AdType::RewardedVideo: return "rewarded_video";
        case AdType::Playable: return "playable";
        case AdType::Interstitial: return "interstitial";
        case AdType::OfferWall: return "offer_wall";
        case AdType::Banner: return "banner";
        case AdType::AppOpen: return "app_open";
    }
    return {};
}

}  // namespace pm::analytics
