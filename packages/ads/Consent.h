#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "packages/ads/AdsRuntime.h"

namespace pm::ads {

enum class ConsentStatus { NotDetermined = 0, NotRequired = 1, Required = 2, Obtained = 3 };

enum class DebugGeography { Disabled, Eea, NotEea };

// Debug settings apply only on a device whose hashed id is listed, as on real test devices.
struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings debugSettings;
};

struct FormError {
    int code = 0;
    std::string message;
};

// The small key/value interface the consent service keeps its status in between runs; the
// engine's persistent store is connected to it.
class ConsentStorage {
public:
    virtual std::optional<int> ReadInt(std::string_view key) const = 0;
    virtual void WriteInt(std::string_view key, int value) = 0;

protected:
    ~ConsentStorage() = default;
};

class ConsentService;

// A loaded consent form with the buttons "Consent" and "Do not consent". It is shown once; either
// answer is a decision and makes the status obtained. Dismissal is raised from Tick.
class ConsentForm {
public:
    explicit ConsentForm(std::weak_ptr<ConsentService> service) : service_(std::move(service)) {}
    void Show(std::function<void(std::optional<FormError>)> onDismissed);

private:
    std::weak_ptr<ConsentService> service_;
    bool shown_ = false;
};

// The consent service of the primary network: consent information updated from the player's region
// (the simulation's `consentRegion`) and the stored decision, the form, and the can-request-ads test.
// Made with Create so that forms can outlive a call safely.
class ConsentService : public std::enable_shared_from_this<ConsentService> {
public:
    static constexpr std::string_view kStatusKey = "ads.consent.status";
    static constexpr std::string_view kPersonalisedKey = "ads.consent.personalised";

    // Reads the stored status; `storage` must outlive the service.
    static std::shared_ptr<ConsentService> Create(std::shared_ptr<AdsRuntime> runtime, ConsentStorage& storage);

    // Completes from a later Tick with nothing, or with the error that stopped the update.
    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                  std::function<void(std::optional<FormError>)> done);
    ConsentStatus Status() const { return status_; }
    bool CanRequestAds() const { return status_ == ConsentStatus::Obtained || status_ == ConsentStatus::NotRequired; }
    // Personalised ads only after "Consent".
    bool CanShowPersonalizedAds() const { return status_ == ConsentStatus::Obtained && personalised_; }
    // A form exists where consent is asked at all (after an update that found consent required or obtained).
    bool IsConsentFormAvailable() const { return formAvailable_; }

    void LoadConsentForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done);
    // Loads and shows the form when the status is required; completes when it is dismissed, at
    // once (next Tick) when no form is needed, or with the load error.
    void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> done);

private:
    friend class ConsentForm;
    ConsentService(std::shared_ptr<AdsRuntime> runtime, ConsentStorage& storage);
    void ReadStored();
    void Decide(bool consent);
    void CompleteLater(std::function<void(std::optional<FormError>)> done, std::optional<FormError> error);

    std::shared_ptr<AdsRuntime> runtime_;
    ConsentStorage& storage_;
    ConsentStatus status_ = ConsentStatus::NotDetermined;
    bool personalised_ = false;
    bool formAvailable_ = false;
};

}  // namespace pm::ads
