#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "packages/ads/AdTypes.h"

namespace pm::ads {

// How one format behaves on this machine.
struct FormatSimulation {
    double fillRate = 1.0;         // chance that a load returns an ad, 0..1
    double latencyS = 0.5;         // real seconds from a load request to its result
    double closableAfterS = 0.0;   // real seconds on screen before "Close ad" is offered
    double rewardAfterS = -1.0;    // real seconds to watch before the reward is earned; < 0: no reward
    std::int64_t paidMicros = 0;   // value reported by the paid event of each impression
};

enum class ConsentRegion { Eea, Other };
std::optional<ConsentRegion> ParseConsentRegion(std::string_view text);  // "eea" or "other"
// A hashed test-device id: 32 upper-case hexadecimal digits.
bool IsHashedDeviceId(std::string_view id);

// Every knob of the simulated networks and consent service, with the defaults the game runs on.
struct AdSimulation {
    std::uint64_t seed = 1;

    // Primary network, indexed by AdFormat.
    std::array<FormatSimulation, kAdFormatCount> primary = {{
        {1.0, 0.5, 0.0, -1.0, 1'000},     // banner (not full-screen: closable/reward unused)
        {1.0, 0.5, 5.0, -1.0, 20'000},    // interstitial: "Close ad" after 5 s
        {1.0, 0.5, 0.0, 15.0, 30'000},    // rewarded: closable at once, pays only after 15 s
        {1.0, 0.5, 0.0, -1.0, 15'000},    // app open: closable at once
    }};
    double primaryInitLatencyS = 0.5;
    std::string currencyCode = "USD";

    // Secondary network: placements by id, and the behaviour of its two formats.
    bool secondarySupported = true;
    double secondaryInitLatencyS = 0.5;
    std::map<std::string, AdFormat> secondaryPlacements = {
        {"Interstitial_Android", AdFormat::Interstitial},
        {"Rewarded_Android", AdFormat::Rewarded},
    };
    FormatSimulation secondaryInterstitial = {1.0, 0.5, 5.0, -1.0, 0};
    FormatSimulation secondaryRewarded = {1.0, 0.5, 0.0, 15.0, 0};

    // Consent service.
    ConsentRegion consentRegion = ConsentRegion::Eea;
    double consentLatencyS = 0.5;
    std::string consentUpdateError;  // non-empty: every consent information update fails with it
    std::string consentFormError;    // non-empty: every consent form load fails with it
    // The hashed id this simulated device reports; debug settings apply only when a request lists it.
    std::string deviceHashedId = "5E1F0A2B3C4D5E6F708192A3B4C5D6E7";

    FormatSimulation& Primary(AdFormat format) { return primary[static_cast<int>(format)]; }
    const FormatSimulation& Primary(AdFormat format) const { return primary[static_cast<int>(format)]; }
    const FormatSimulation& Secondary(AdFormat format) const {
        return format == AdFormat::Rewarded ? secondaryRewarded : secondaryInterstitial;
    }

    // The first value out of range, as a message naming its field and the allowed range; nothing
    // when every value is usable.
    std::optional<std::string> Problem() const;
};

}  // namespace pm::ads
