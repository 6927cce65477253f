#pragma once
#include <map>
#include <memory>
#include <string>

#include "packages/ads/AdsRuntime.h"

namespace pm::ads {

enum class SecondaryInitError { InvalidArgument, Internal };
enum class SecondaryLoadError { NotInitialized, InvalidArgument, NoFill };
enum class SecondaryShowError { NotInitialized, InvalidArgument, NotReady, AlreadyShowing };
// How a show ended: watched through, or closed before a rewarded placement's end.
enum class ShowCompletionState { Completed, Skipped };

// Everything the secondary network reports, raised from AdsRuntime::Tick.
class SecondaryAdsListener {
public:
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(SecondaryInitError error, const std::string& message) = 0;
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, SecondaryLoadError error,
                                  const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    virtual void OnShowFailure(const std::string& placementId, SecondaryShowError error,
                               const std::string& message) = 0;
    virtual void OnShowComplete(const std::string& placementId, ShowCompletionState state) = 0;

protected:
    ~SecondaryAdsListener() = default;
};

// The secondary network: placements addressed by id, each loaded then shown once per load.
// The listener given at initialisation hears every later event; it must stay alive until
// DetachListener, or until this object is gone.
class SecondaryAds {
public:
    explicit SecondaryAds(std::shared_ptr<AdsRuntime> runtime);

    bool IsSupported() const { return runtime_->Settings().secondarySupported; }
    bool IsInitialized() const { return initialized_; }
    bool IsTestMode() const { return testMode_; }
    void Initialize(std::string gameId, bool testMode, SecondaryAdsListener* listener);
    void DetachListener(SecondaryAdsListener* listener);

    void Load(const std::string& placementId);
    void Show(const std::string& placementId);
    bool IsReady(const std::string& placementId) const;

private:
    struct Placement {
        AdFormat format;
        bool loading = false;
        bool ready = false;
    };
    // Raises `event` on the listener from the next Tick, or logs `unheard` when there is none.
    template <class Event>
    void Report(Event event, const std::string& unheard);

    std::shared_ptr<AdsRuntime> runtime_;
    std::map<std::string, Placement> placements_;
    SecondaryAdsListener* listener_ = nullptr;
    std::string gameId_;
    bool testMode_ = false;
    bool initializing_ = false;
    bool initialized_ = false;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace pm::ads
