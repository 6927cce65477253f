#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pm::ads {

// Formats of both networks. The secondary network serves only Interstitial and Rewarded.
enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
inline constexpr int kAdFormatCount = 4;
std::string_view FormatName(AdFormat format);

// Error codes a load or a show can end with; the message says what happened and what to do.
enum class AdErrorCode { Internal, InvalidRequest, NoFill, NotReady, AlreadyShown, AnotherAdShowing };

struct AdError {
    AdErrorCode code = AdErrorCode::Internal;
    std::string message;
};
// "code 3: No fill." style text, for log lines that append the error.
std::string ToString(const AdError& error);

// What an impression earned; the value is in micros of the currency (1 000 000 = 1 unit).
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode;
};

struct Reward {
    std::string type;
    int amount = 0;
};

// A load request. The simulated network targets nothing, so it carries no extras.
struct AdRequest {};

// Banner sizes: the standard 320x50, or an adaptive banner as wide as the screen whose height
// follows the width the way the network sizes anchored banners.
struct AdSize {
    enum class Kind { Standard, AdaptiveFullWidth };
    Kind kind = Kind::Standard;

    static AdSize Banner() { return {Kind::Standard}; }
    static AdSize AdaptiveFullWidth() { return {Kind::AdaptiveFullWidth}; }
    // Size in density-independent pixels on a screen of the given width.
    int WidthFor(int screenWidthDp) const;
    int HeightFor(int screenWidthDp) const;
    bool operator==(const AdSize&) const = default;
};

// Screen positions, numbered as the network numbers them (the game stores the number).
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };
// The position with that number, or nothing when the number names none (0..6 are valid).
std::optional<AdPosition> AdPositionFromNumber(int number);

}  // namespace pm::ads
