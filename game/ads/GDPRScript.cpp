#include "game/ads/GDPRScript.h"

#include "engine/object/Engine.h"
#include "engine/platform/Log.h"
#include "packages/ads/Consent.h"

namespace pm::game {

void GDPRScript::OnSceneStart() {
    auto* found = GetEngine().Service<ads::ConsentService>();
    if (!found) {
        Log::Error("GDPRScript: no consent service is running; GameServices provides it");
        return;
    }
    std::weak_ptr<ads::ConsentService> weak = found->shared_from_this();
    ads::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    parameters.debugSettings.geography = ads::DebugGeography::Eea;
    parameters.debugSettings.testDeviceHashedIds = {testDeviceHashedId};
    std::weak_ptr<int> alive = alive_;
    found->RequestConsentInfoUpdate(parameters, [this, alive, weak](std::optional<ads::FormError> error) {
        if (alive.expired()) return;
        if (error) {
            Log::Error("GDPRScript: the consent information update failed: " + error->message);
            return;
        }
        auto service = weak.lock();
        if (service && service->IsConsentFormAvailable()) LoadForm(weak);
    });
}

void GDPRScript::OnDestroyed() { alive_.reset(); }

void GDPRScript::LoadForm(std::weak_ptr<ads::ConsentService> weak) {
    auto service = weak.lock();
    if (!service) return;
    std::weak_ptr<int> alive = alive_;
    service->LoadConsentForm([this, alive, weak](std::shared_ptr<ads::ConsentForm> form,
                                                 std::optional<ads::FormError> error) {
        if (alive.expired()) return;
        if (error) {
            Log::Error("GDPRScript: the consent form did not load: " + error->message);
            return;
        }
        _consentForm = form;
        auto service = weak.lock();
        if (!service || service->Status() != ads::ConsentStatus::Required) return;
        // Once answered, a fresh form is loaded and held; it shows only while consent is still required.
        form->Show([this, alive, weak](std::optional<ads::FormError> dismissError) {
            if (alive.expired()) return;
            if (dismissError) {
                Log::Error("GDPRScript: the consent form failed: " + dismissError->message);
                return;
            }
            LoadForm(weak);
        });
    });
}

}  // namespace pm::game
