#include "packages/ads/AdPresenter.h"

namespace pm::ads {

bool HeadlessAdPresenter::IsControlShown(std::string_view name) const {
    // The consent form sits above a full-screen ad, so it hides the ad's controls while it is up.
    if (consentForm_) return name == kConsentControl || name == kDoNotConsentControl;
    if (!fullScreen_) return false;
    if (name == kCloseAdControl) return fullScreen_->closable;
    return name == kAdCreativeControl;
}

bool HeadlessAdPresenter::Tap(std::string_view name) {
    if (!IsControlShown(name) || Controls() == nullptr) return false;
    if (name == kCloseAdControl) return Controls()->PressCloseAd();
    if (name == kAdCreativeControl) return Controls()->PressAdCreative();
    return Controls()->PressConsentAnswer(name == kConsentControl);
}

bool HeadlessAdPresenter::TapBanner(int id) {
    // Full-screen content and the consent form cover the banners.
    if (consentForm_ || fullScreen_ || !banners_.contains(id) || Controls() == nullptr) return false;
    return Controls()->PressBanner(id);
}

}  // namespace pm::ads
