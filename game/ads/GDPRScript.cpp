/*
 * Walks through consent as a chain of callbacks: update the information, load a form, show it if
 * consent is required, then load again after it is dismissed. The form is held in _consentForm,
 * and an error at any step is logged and stops the chain.
 */
#include "game/ads/GDPRScript.h"

#include "engine/object/Engine.h"
#include "engine/platform/Log.h"
#include "packages/ads/Consent.h"

namespace pm::game {

// The service raises its answers itself, so it is there when they come.

void GDPRScript::OnSceneStart() {
    ads::ConsentService* service = GetEngine().Service<ads::ConsentService>();
    ads::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    parameters.debugSettings.geography = ads::DebugGeography::Eea;
    parameters.debugSettings.testDeviceHashedIds = {testDeviceHashedId};
    service->RequestConsentInfoUpdate(parameters, Bound([this, service](std::optional<ads::FormError> error) {
        if (error) {
            Log::Error("GDPRScript: the consent information update failed: " + error->message);
            return;
        }
        // With no form available the flow ends here without a log line.
        if (service->IsConsentFormAvailable()) LoadForm();
    }));
}

void GDPRScript::LoadForm() {
    ads::ConsentService* service = GetEngine().Service<ads::ConsentService>();
    service->LoadConsentForm(
        Bound([this, service](std::shared_ptr<ads::ConsentForm> form, std::optional<ads::FormError> error) {
            if (error) {
                Log::Error("GDPRScript: the consent form did not load: " + error->message);
                return;
            }
            // The form is stored before the status test, so it is held even when it is not shown.
            _consentForm = form;
            if (service->Status() != ads::ConsentStatus::Required) return;
            // Once answered, a fresh form is loaded and held; it shows only while consent is still required.
            form->Show(Bound([this](std::optional<ads::FormError> dismissError) {
                if (dismissError) {
                    Log::Error("GDPRScript: the consent form failed: " + dismissError->message);
                    return;
                }
                // This restarts the load step, not the update. If the status is still Required
                // then, the new form is shown as well; otherwise the chain ends with the form
                // held.
                LoadForm();
            }));
        }));
}

}  // namespace pm::game
