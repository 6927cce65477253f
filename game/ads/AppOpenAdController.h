#pragma once
#include <memory>
#include <string>

#include "engine/object/Behaviour.h"

namespace pm::ads {
class AppOpenAd;
}

namespace pm::game {

// A stand-alone app-open ad: it initialises the primary network when its scene starts, loads one ad
// and shows it only when ShowAppOpenAd is called (a control may be bound to it).
class AppOpenAdController : public Behaviour {
public:
    std::string _adUnitId = "ca-app-pub-3940256099942544/9257395921";
    std::shared_ptr<ads::AppOpenAd> appOpenAd;

    bool IsAdAvailable() const { return appOpenAd != nullptr; }
    void LoadAppOpenAd();
    void ShowAppOpenAd();

protected:
    void OnSceneStart() override;
};

}  // namespace pm::game
