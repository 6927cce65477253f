#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "packages/ads/AdTypes.h"

namespace pm::ads {

// Names of the controls the presenter draws; scripted play taps them by these names.
inline constexpr std::string_view kCloseAdControl = "Close ad";
inline constexpr std::string_view kAdCreativeControl = "Test ad";
inline constexpr std::string_view kConsentControl = "Consent";
inline constexpr std::string_view kDoNotConsentControl = "Do not consent";

// One full-screen ad as it should look now: a generated test creative with a countdown.
struct FullScreenAdView {
    AdFormat format = AdFormat::Interstitial;
    std::string network;    // "Primary" or "Secondary"
    std::string caption;    // the creative's text, e.g. "Test ad: rewarded (Primary network)"
    int secondsLeft = 0;    // countdown shown on the creative; 0 once nothing is left to wait for
    bool closable = false;  // whether "Close ad" is offered
    bool operator==(const FullScreenAdView&) const = default;
};

struct BannerPlacement {
    int id = 0;  // tells the banners of one run apart
    AdSize size;
    AdPosition position = AdPosition::Bottom;
    bool operator==(const BannerPlacement&) const = default;
};

// What the presenter calls when the player presses one of its controls. Each returns whether the
// press did something (a "Close ad" before the ad is closable does nothing).
class AdControls {
public:
    virtual bool PressCloseAd() = 0;
    virtual bool PressAdCreative() = 0;
    virtual bool PressBanner(int id) = 0;
    virtual bool PressConsentAnswer(bool consent) = 0;

protected:
    ~AdControls() = default;
};

// Draws what the ad package puts on screen. The game's implementation lives on the UI overlay layer:
// a full-screen ad covers the whole screen, takes every touch, and stays up across scene loads;
// banners sit above the scene at their position; the consent form is modal like a full-screen ad.
// The package calls these from the main thread only.
class AdPresenter {
public:
    virtual ~AdPresenter() = default;

    virtual void ShowFullScreenAd(const FullScreenAdView& view) = 0;
    virtual void UpdateFullScreenAd(const FullScreenAdView& view) = 0;
    virtual void HideFullScreenAd() = 0;
    virtual void ShowBanner(const BannerPlacement& banner) = 0;
    virtual void HideBanner(int id) = 0;
    virtual void ShowConsentForm() = 0;
    virtual void HideConsentForm() = 0;

    // Set by the ads runtime while it lives; the presenter sends presses here.
    void SetControls(AdControls* controls) { controls_ = controls; }

protected:
    AdControls* Controls() const { return controls_; }

private:
    AdControls* controls_ = nullptr;
};

// A presenter with no drawing, for tests and scripted play: it keeps what is on screen and taps
// controls by name, offering only the controls that are on screen.
class HeadlessAdPresenter : public AdPresenter {
public:
    void ShowFullScreenAd(const FullScreenAdView& view) override { fullScreen_ = view; }
    void UpdateFullScreenAd(const FullScreenAdView& view) override { fullScreen_ = view; }
    void HideFullScreenAd() override { fullScreen_.reset(); }
    void ShowBanner(const BannerPlacement& banner) override { banners_[banner.id] = banner; }
    void HideBanner(int id) override { banners_.erase(id); }
    void ShowConsentForm() override { consentForm_ = true; }
    void HideConsentForm() override { consentForm_ = false; }

    const std::optional<FullScreenAdView>& FullScreen() const { return fullScreen_; }
    const std::map<int, BannerPlacement>& Banners() const { return banners_; }
    bool ConsentFormShown() const { return consentForm_; }
    bool IsControlShown(std::string_view name) const;
    // Presses the named control; false when it is not on screen or the press did nothing.
    bool Tap(std::string_view name);
    // Presses the banner with that id; false when it is not on screen.
    bool TapBanner(int id);

private:
    std::optional<FullScreenAdView> fullScreen_;
    std::map<int, BannerPlacement> banners_;
    bool consentForm_ = false;
};

}  // namespace pm::ads
