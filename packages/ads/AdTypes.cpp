/*
 * Gives the ad value types their text, their banner dimensions and a range-checked conversion from
 * a number, all without keeping state.
 */
#include "packages/ads/AdTypes.h"

#include <algorithm>

namespace pm::ads {

std::string_view FormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::AppOpen: return "app open";
    }
    return "unknown";
}

std::string ToString(const AdError& error) {
    return "code " + std::to_string(static_cast<int>(error.code)) + ": " + error.message;
}

int AdSize::WidthFor(int screenWidthDp) const {
    return kind == Kind::Standard ? 320 : screenWidthDp;
}

// The adaptive height uses whole-number division before clamping: a width of 411 gives 64, 320 or
// less gives 50, and 576 or more gives 90.
int AdSize::HeightFor(int screenWidthDp) const {
    if (kind == Kind::Standard) return 50;
    // Anchored adaptive banners keep roughly the 320x50 aspect, between 50 and 90 high.
    return std::clamp(screenWidthDp * 50 / 320, 50, 90);
}

std::optional<AdPosition> AdPositionFromNumber(int number) {
    if (number < 0 || number > static_cast<int>(AdPosition::Center)) return std::nullopt;
    return static_cast<AdPosition>(number);
}

}  // namespace pm::ads
