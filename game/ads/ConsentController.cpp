/*
 * Turns the consent service's two steps, the information update and the form, into a single answer
 * for the caller. Each branch ends in one call of `done`, either with an error message or with
 * nothing.
 */
#include "game/ads/ConsentController.h"

#include "engine/object/Engine.h"
#include "packages/ads/Consent.h"

namespace pm::game {

bool ConsentController::CanRequestAds() const { return GetEngine().Service<ads::ConsentService>()->CanRequestAds(); }

void ConsentController::GatherConsent(std::function<void(std::optional<std::string> error)> done) {
    ads::ConsentService* service = GetEngine().Service<ads::ConsentService>();
    ads::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    parameters.debugSettings.geography = ads::DebugGeography::Eea;
    // The service raises its answers itself, so it is there when they come.
    service->RequestConsentInfoUpdate(parameters, Bound([service, done](std::optional<ads::FormError> error) {
        if (error) return done(error->message);
        // When the update alone settles consent, the form step is skipped.
        if (service->CanRequestAds()) return done(std::nullopt);
        // This callback uses only its own copy of `done` and nothing of the controller, so it is
        // not bound.
        service->LoadAndShowConsentFormIfRequired([done](std::optional<ads::FormError> formError) {
            if (formError) return done(formError->message);
            done(std::nullopt);
        });
    }));
}

}  // namespace pm::game
