#pragma once
#include <memory>
#include <string_view>

#include "packages/ads/AdPresenter.h"
#include "packages/analytics/EventSink.h"
#include "packages/haptics/HapticOutput.h"

namespace pm {
class Application;
class Engine;
class Settings;
class Store;
}  // namespace pm

namespace pm::ads {
struct AdSimulation;
}

namespace pm::game {

// The game's setting keys (its flow, ads, consent, the ad simulation), registered beside the engine's
// before the settings file is read.
void RegisterGameSettings(Settings& settings);
// The ad, consent and ad-simulation keys alone.
void RegisterAdSettings(Settings& settings);
// The ad simulation the settings ask for.
ads::AdSimulation AdSimulationFrom(const Settings& settings);

// Where the packages' output goes. Left empty, each goes where the game sends it.
struct ServiceOutputs {
    // Draws what the ad networks put on screen; null: a headless presenter keeps it, and scripted
    // play taps its controls by name.
    std::unique_ptr<ads::AdPresenter> presenter;
    // Drives a gamepad's motors for the haptics; without one, patterns are named in the log.
    haptics::GamepadRumbleOutput::RumbleFn rumble;
    // Takes the haptic patterns instead of the gamepad (tests record them).
    std::unique_ptr<haptics::HapticOutput> haptics;
    // Takes the analytics lines instead of the event log file in the data folder.
    std::unique_ptr<analytics::EventSink> analytics;
};

// The packages the game runs on (ad networks and consent, analytics, haptics, tweens), made from the
// settings, joined to the engine's frame and offered to behaviours as engine services. Lives as long
// as the engine runs; shut the engine down before this goes.
class GameServices {
public:
    GameServices(Engine& engine, const Settings& settings, Store& store, Application& application,
                 ServiceOutputs outputs = {});
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    // Controls that packages put above every scene (an ad's "Close ad", the consent form's buttons):
    // scripted play taps them by name. False when no such control is on screen, or when the
    // presenter draws real controls (then input reaches them).
    bool TapOverlayControl(std::string_view name);
    ads::AdPresenter& Presenter();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace pm::game
