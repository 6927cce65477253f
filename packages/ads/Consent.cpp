/*
 * Simulates the consent service: an update settles the status, a form can then be loaded and
 * shown, and the player's answer becomes the stored decision. Results travel through the runtime's
 * event queue with the service as weak owner, so they arrive from a Tick and are dropped once the
 * service is gone. Status and personalisation are read from storage at construction and written
 * back after each successful update and each answer; form availability is not stored, so an update
 * has to come before loading a form.
 */
#include "packages/ads/Consent.h"

#include "engine/platform/Log.h"

namespace pm::ads {

namespace {
constexpr int kErrorInternal = 1;
constexpr int kErrorInvalidOperation = 2;
constexpr int kErrorInvalidRequest = 3;
}  // namespace

// The service must be held by a shared_ptr: its events are owned by weak_from_this(), which is
// empty otherwise, and the runtime never runs an event whose owner has expired. For the same
// reason the constructor cannot post any.
std::shared_ptr<ConsentService> ConsentService::Create(std::shared_ptr<AdsRuntime> runtime, ConsentStorage& storage) {
    return std::shared_ptr<ConsentService>(new ConsentService(std::move(runtime), storage));
}

ConsentService::ConsentService(std::shared_ptr<AdsRuntime> runtime, ConsentStorage& storage)
    : runtime_(std::move(runtime)), storage_(storage) {
    ReadStored();
}

void ConsentService::ReadStored() {
    const std::optional<int> status = storage_.ReadInt(kStatusKey);
    if (!status) return;
    if (*status < 0 || *status > static_cast<int>(ConsentStatus::Obtained)) {
        // The bad value stays stored until the player decides again; nothing here overwrites it.
        Log::Error("Consent service: the stored value " + std::to_string(*status) + " under \"" +
                   std::string(kStatusKey) + "\" is not a consent status (0 to 3); consent will be asked again");
        return;
    }
    status_ = static_cast<ConsentStatus>(*status);
    // Read only after a valid status; a missing value, or any value but 1, means not personalised.
    personalised_ = storage_.ReadInt(kPersonalisedKey).value_or(0) == 1;
}

// Sends a result that is known at once through the queue, so the caller's callback runs after its
// call has returned, just as a delayed result does.
void ConsentService::CompleteLater(std::function<void(std::optional<FormError>)> done, std::optional<FormError> error) {
    runtime_->Post(0.0, weak_from_this(), [done = std::move(done), error] {
        if (done) done(error);
    });
}

void ConsentService::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                              std::function<void(std::optional<FormError>)> done) {
    const AdSimulation& sim = runtime_->Settings();
    // One malformed id fails the whole request before the update is posted, so status and storage
    // keep their values and the simulated latency is skipped.
    for (const std::string& id : parameters.debugSettings.testDeviceHashedIds)
        if (!IsHashedDeviceId(id))
            return CompleteLater(std::move(done),
                                 FormError{kErrorInvalidRequest, "Test device id \"" + id +
                                                                     "\" is not 32 upper-case hexadecimal digits; "
                                                                     "use the hashed id this service logs"});
    bool testDevice = false;
    for (const std::string& id : parameters.debugSettings.testDeviceHashedIds) testDevice |= id == sim.deviceHashedId;
    if (!testDevice && parameters.debugSettings.geography != DebugGeography::Disabled)
        Log::Info("Consent service: debug settings are ignored on this device; list its hashed id " +
                  sim.deviceHashedId + " among the test devices to apply them");

    ConsentRegion region = sim.consentRegion;
    if (testDevice && parameters.debugSettings.geography == DebugGeography::Eea) region = ConsentRegion::Eea;
    if (testDevice && parameters.debugSettings.geography == DebugGeography::NotEea) region = ConsentRegion::Other;
    const bool underAge = parameters.tagForUnderAgeOfConsent;
    const std::string injected = sim.consentUpdateError;

    // Region, age flag and injected error are captured by value, because `parameters` is a
    // reference that may be gone when the event runs.
    runtime_->Post(sim.consentLatencyS, weak_from_this(), [this, region, underAge, injected, done = std::move(done)] {
        // A failed update returns before touching status, form availability or storage, so an
        // earlier decision survives it.
        if (!injected.empty()) {
            if (done) done(FormError{kErrorInternal, injected});
            return;
        }
        // This overwrites even an Obtained status, so a player who later counts as inside the
        // region is asked again.
        if (underAge || region == ConsentRegion::Other) {
            // Under-age players get no form and no personalised ads; outside the region none is needed.
            status_ = ConsentStatus::NotRequired;
            personalised_ = !underAge;
            formAvailable_ = false;
        } else {
            // An Obtained status is kept, so a player who has answered is not asked again, yet the
            // form becomes available for changing the answer.
            if (status_ != ConsentStatus::Obtained) status_ = ConsentStatus::Required;
            formAvailable_ = true;
        }
        storage_.WriteInt(kStatusKey, static_cast<int>(status_));
        storage_.WriteInt(kPersonalisedKey, personalised_ ? 1 : 0);
        if (done) done(std::nullopt);
    });
}

void ConsentService::Decide(bool consent) {
    status_ = ConsentStatus::Obtained;
    personalised_ = consent;
    storage_.WriteInt(kStatusKey, static_cast<int>(status_));
    storage_.WriteInt(kPersonalisedKey, consent ? 1 : 0);
}

void ConsentService::LoadConsentForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done) {
    const AdSimulation& sim = runtime_->Settings();
    // The outcome is fixed at the call and only delivered after the latency: an update that
    // finishes in between does not turn a refusal into a form.
    std::optional<FormError> error;
    if (!sim.consentFormError.empty())
        error = FormError{kErrorInternal, sim.consentFormError};
    else if (!formAvailable_)
        error = FormError{kErrorInvalidOperation,
                          "No consent form is available; update the consent information first (none is needed "
                          "where consent is not required)"};
    runtime_->Post(sim.consentLatencyS, weak_from_this(), [this, error, done = std::move(done)] {
        if (!done) return;
        if (error) return done(nullptr, error);
        done(std::make_shared<ConsentForm>(weak_from_this()), std::nullopt);
    });
}

void ConsentService::LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> done) {
    // Any other status, Obtained included, completes without a form and without an error.
    if (status_ != ConsentStatus::Required) return CompleteLater(std::move(done), std::nullopt);
    LoadConsentForm([done = std::move(done)](std::shared_ptr<ConsentForm> form, std::optional<FormError> error) {
        if (error) {
            if (done) done(error);
            return;
        }
        form->Show(done);
    });
}

void ConsentForm::Show(std::function<void(std::optional<FormError>)> onDismissed) {
    auto service = service_.lock();
    if (!service) return;
    std::optional<FormError> error;
    // Opening the form is a side effect of the second condition, and shown_ is set only when that
    // succeeds. A form refused because another one is on screen can therefore be shown later.
    if (shown_)
        error = FormError{kErrorInvalidOperation, "This consent form was already shown; load a new one"};
    else if (!service->runtime_->OpenConsentForm([weak = service_, onDismissed](bool consent) {
                 // This runs inside the press: the decision is stored at once, while onDismissed
                 // waits for a Tick. The capture is weak because the runtime holds this callback
                 // and the service holds the runtime; a strong one would keep both alive in a
                 // cycle until the answer.
                 auto s = weak.lock();
                 if (!s) return;
                 s->Decide(consent);
                 s->CompleteLater(onDismissed, std::nullopt);
             }))
        error = FormError{kErrorInvalidOperation, "A consent form is already on screen"};
    else
        shown_ = true;
    if (error) service->CompleteLater(std::move(onDismissed), error);
}

}  // namespace pm::ads
