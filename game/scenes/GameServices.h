#pragma once
#include <memory>
#include <string_view>

namespace pm {
class Application;
class Engine;
class Settings;
class Store;
}  // namespace pm

namespace pm::game {

// The game's setting keys (ads, consent, analytics, ...), registered beside the engine's before the
// settings file is read.
void RegisterGameSettings(Settings& settings);

// The packages the game runs on (ad networks and consent, analytics, haptics), made from the settings,
// joined to the engine's frame and offered to behaviours as engine services. Lives as long as the
// engine runs.
class GameServices {
public:
    GameServices(Engine& engine, const Settings& settings, Store& store, Application& application);
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    // Controls that packages put above every scene (an ad's "Close ad", the consent form's buttons):
    // scripted play taps them by name. False when no such control is on screen.
    bool TapOverlayControl(std::string_view name);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace pm::game
