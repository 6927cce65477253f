/*
 * Validates the simulation settings before a runtime is built on them and turns a region word into
 * its enum value. AdSimulation::Problem walks the settings in a fixed order and stops at the first
 * bad one; AdsRuntime::Create throws that message. Nothing here keeps state, and the consent
 * service uses IsHashedDeviceId too.
 */
#include "packages/ads/AdSimulation.h"

#include <cctype>
#include <cmath>

namespace pm::ads {

std::optional<ConsentRegion> ParseConsentRegion(std::string_view text) {
    if (text == "eea") return ConsentRegion::Eea;
    if (text == "other") return ConsentRegion::Other;
    return std::nullopt;
}

namespace {

std::optional<std::string> FormatProblem(const FormatSimulation& f, const std::string& name) {
    auto bad = [&](std::string_view field, double value, std::string_view range) {
        return name + "." + std::string(field) + " is " + std::to_string(value) + "; use " + std::string(range);
    };
    // The ranges are written as negated "inside" tests because any comparison with NaN is false: a
    // NaN is reported here, while "below 0 or above 1" would let it pass.
    if (!(f.fillRate >= 0.0 && f.fillRate <= 1.0)) return bad("fillRate", f.fillRate, "a value from 0 to 1");
    if (!(f.latencyS >= 0.0 && f.latencyS <= 600.0)) return bad("latencyS", f.latencyS, "0 to 600 seconds");
    if (!(f.closableAfterS >= 0.0 && f.closableAfterS <= 600.0))
        return bad("closableAfterS", f.closableAfterS, "0 to 600 seconds");
    // Negative values are legal here, so no lower bound stops minus infinity; isfinite does.
    if (!(std::isfinite(f.rewardAfterS) && f.rewardAfterS <= 600.0))
        return bad("rewardAfterS", f.rewardAfterS, "up to 600 seconds, or a negative value for no reward");
    if (f.paidMicros < 0) return bad("paidMicros", static_cast<double>(f.paidMicros), "0 or more");
    return std::nullopt;
}

}  // namespace

bool IsHashedDeviceId(std::string_view id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!std::isdigit(static_cast<unsigned char>(c)) && !(c >= 'A' && c <= 'F')) return false;
    return true;
}

std::optional<std::string> AdSimulation::Problem() const {
    // The index doubles as the AdFormat value, so `primary` must stay in enum order.
    for (int i = 0; i < kAdFormatCount; ++i) {
        auto name = "primary " + std::string(FormatName(static_cast<AdFormat>(i)));
        if (auto p = FormatProblem(primary[i], name)) return p;
    }
    if (auto p = FormatProblem(secondaryInterstitial, "secondary interstitial")) return p;
    if (auto p = FormatProblem(secondaryRewarded, "secondary rewarded")) return p;
    for (double s : {primaryInitLatencyS, secondaryInitLatencyS, consentLatencyS})
        if (!(s >= 0.0 && s <= 600.0))
            return "an initialisation or consent latency is " + std::to_string(s) + "; use 0 to 600 seconds";
    // Secondary() returns the interstitial settings for every format but Rewarded, so a banner
    // placement let through here would quietly run on them.
    for (const auto& [id, format] : secondaryPlacements) {
        if (id.empty()) return std::string("a secondary placement has an empty id; give every placement an id");
        if (format != AdFormat::Interstitial && format != AdFormat::Rewarded)
            return "secondary placement \"" + id + "\" is a " + std::string(FormatName(format)) +
                   " placement; the secondary network serves only interstitial and rewarded";
    }
    if (!IsHashedDeviceId(deviceHashedId))
        return "deviceHashedId \"" + deviceHashedId + "\" is not 32 upper-case hexadecimal digits";
    return std::nullopt;
}

}  // namespace pm::ads
