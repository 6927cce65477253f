#pragma once
#include <string_view>

namespace pm::analytics {

// The three kinds of event a mobile game reports. Names follow the usual SDK vocabulary so that a
// later switch to a hosted analytics service maps one to one.

enum class ProgressionStatus { Start, Complete, Fail };

enum class AdAction { Clicked, Show, FailedShow, RewardReceived, Request, Loaded };

enum class AdType { Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner, AppOpen };

// The texts written to the event log; an out-of-range enum value gives an empty view.
std::string_view ToText(ProgressionStatus status);
std::string_view ToText(AdAction action);
std::string_view ToText(AdType type);

}  // namespace pm::analytics
