#include "game/ads/ConsentController.h"

#include <memory>

#include "engine/object/Engine.h"
#include "packages/ads/Consent.h"

namespace pm::game {

ads::ConsentService* ConsentController::Service() const { return GetEngine().Service<ads::ConsentService>(); }

bool ConsentController::CanRequestAds() const {
    const ads::ConsentService* service = Service();
    return service && service->CanRequestAds();
}

void ConsentController::GatherConsent(std::function<void(std::optional<std::string> error)> done) {
    ads::ConsentService* found = Service();
    if (!found) {
        done("no consent service is running; GameServices provides it");
        return;
    }
    // Weak: the answer comes frames later, and a strong hold from inside the service's own queue
    // would keep it and its runtime alive for good.
    std::weak_ptr<ads::ConsentService> weak = found->shared_from_this();
    ads::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    parameters.debugSettings.geography = ads::DebugGeography::Eea;
    found->RequestConsentInfoUpdate(parameters, [weak, done](std::optional<ads::FormError> error) {
        if (error) return done(error->message);
        auto service = weak.lock();
        if (!service) return;
        if (service->CanRequestAds()) return done(std::nullopt);
        service->LoadAndShowConsentFormIfRequired([done](std::optional<ads::FormError> formError) {
            if (formError) return done(formError->message);
            done(std::nullopt);
        });
    });
}

}  // namespace pm::game
