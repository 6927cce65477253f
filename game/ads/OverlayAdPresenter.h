#pragma once
#include <map>
#include <memory>

#include "engine/object/Handle.h"
#include "packages/ads/AdPresenter.h"

namespace pm {
class Object;
}

namespace pm::ui {
class Image;
class Text;
class UiSystem;
}  // namespace pm::ui

namespace pm::game {

// Draws what the ad networks put on screen on the UI's overlay layer, so it sits above every scene
// and survives scene loads. Three layers, bottom to top: banners, the full-screen ad, the consent
// form. The full-screen ad and the form each cover the whole screen and take every touch; their
// controls are real buttons named as scripted play taps them ("Close ad", "Consent", "Do not
// consent"), and "Close ad" exists as an active object only while the ad may be closed.
// Banners are "Banner <id>", placed in reference pixels of the 1920x1080 canvas.
// The layers are built on the first show; the UI system must outlive the presenter.
class OverlayAdPresenter final : public ads::AdPresenter {
public:
    // Names of the objects, for checks and scripts.
    static constexpr const char* kFullScreenRoot = "Full-screen ad";
    static constexpr const char* kConsentRoot = "Consent form";
    static constexpr const char* kCaption = "Ad caption";
    static constexpr const char* kCountdown = "Ad countdown";

    explicit OverlayAdPresenter(ui::UiSystem& ui);
    ~OverlayAdPresenter() override;
    OverlayAdPresenter(const OverlayAdPresenter&) = delete;
    OverlayAdPresenter& operator=(const OverlayAdPresenter&) = delete;

    void ShowFullScreenAd(const ads::FullScreenAdView& view) override;
    void UpdateFullScreenAd(const ads::FullScreenAdView& view) override;
    void HideFullScreenAd() override;
    void ShowBanner(const ads::BannerPlacement& banner) override;
    void HideBanner(int id) override;
    void ShowConsentForm() override;
    void HideConsentForm() override;

    // The banner object of that id while it is on screen, else null.
    Object* BannerObject(int id) const;

private:
    struct Art;
    void EnsureLayers();
    void BuildFullScreen(Object& layer);
    void BuildConsentForm(Object& layer);
    void Apply(const ads::FullScreenAdView& view);
    template <class Press>
    void OnClick(ui::Image& control, Press press);

    void UpdateKeyBlock();

    ui::UiSystem& ui_;
    std::unique_ptr<Art> art_;
    Ref<Object> bannerLayer_, fullScreen_, consentForm_;
    Ref<Object> closeButton_, countdown_;
    Ref<ui::Text> caption_, details_, countdownText_;
    Ref<Object> creativeCard_;
    std::map<int, Ref<Object>> banners_;
};

}  // namespace pm::game
