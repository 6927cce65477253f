/*
 * Puts one bad value at a time into otherwise default settings and checks that Problem() gives the
 * exact message and that AdsRuntime::Create throws std::invalid_argument for the same settings.
 * Untouched defaults must pass both. The parsing of consent region names is checked last; it is
 * case-sensitive and answers an unknown name with nullopt.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "packages/ads/AdsRuntime.h"

namespace pm::ads {
namespace {

TEST(AdSimulation, OutOfRangeValuesAreRefusedNamingTheField) {
    struct Case {
        std::string name;
        void (*change)(AdSimulation&);
        std::string problem;  // empty: accepted
    };
    // NaN has its own row because it compares false with both bounds: a check written as x < 0 ||
    // x > 600 would let it through.
    const Case cases[] = {
        {"defaults", [](AdSimulation&) {}, ""},
        {"fill above 1", [](AdSimulation& s) { s.Primary(AdFormat::Banner).fillRate = 1.5; },
         "primary banner.fillRate is 1.500000; use a value from 0 to 1"},
        {"negative latency", [](AdSimulation& s) { s.secondaryRewarded.latencyS = -1; },
         "secondary rewarded.latencyS is -1.000000; use 0 to 600 seconds"},
        {"NaN closable time", [](AdSimulation& s) { s.Primary(AdFormat::Interstitial).closableAfterS = std::numeric_limits<double>::quiet_NaN(); },
         "primary interstitial.closableAfterS is nan; use 0 to 600 seconds"},
        {"banner placement on the secondary network",
         [](AdSimulation& s) { s.secondaryPlacements["Banner_Android"] = AdFormat::Banner; },
         "secondary placement \"Banner_Android\" is a banner placement; the secondary network serves only "
         "interstitial and rewarded"},
        {"lower-case device id", [](AdSimulation& s) { s.deviceHashedId = "5e1f0a2b3c4d5e6f708192a3b4c5d6e7"; },
         "deviceHashedId \"5e1f0a2b3c4d5e6f708192a3b4c5d6e7\" is not 32 upper-case hexadecimal digits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdSimulation sim;
        c.change(sim);
        // No problem is reported as nullopt, which becomes "" here, so the accepted row and the
        // refused rows share one comparison.
        EXPECT_EQ(sim.Problem().value_or(""), c.problem);
        HeadlessAdPresenter presenter;
        auto create = [&] { AdsRuntime::Create(sim, [] { return std::int64_t{0}; }, presenter, nullptr); };
        if (c.problem.empty())
            EXPECT_NO_THROW(create());
        else
            EXPECT_THROW(create(), std::invalid_argument);
    }
    EXPECT_EQ(ParseConsentRegion("eea"), ConsentRegion::Eea);
    EXPECT_EQ(ParseConsentRegion("other"), ConsentRegion::Other);
    EXPECT_EQ(ParseConsentRegion("EEA"), std::nullopt);
}

}  // namespace
}  // namespace pm::ads
