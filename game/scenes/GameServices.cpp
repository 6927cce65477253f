/*
 * Game services with no packages attached: it registers no setting keys and reports no overlay
 * control on screen.
 */
#include "game/scenes/GameServices.h"

#include "engine/object/Engine.h"
#include "engine/platform/Settings.h"

namespace pm::game {

struct GameServices::Parts {};

void RegisterGameSettings(Settings& settings) { (void)settings; }

GameServices::GameServices(Engine& engine, const Settings& settings, Store& store, Application& application)
    : parts_(std::make_unique<Parts>()) {
    (void)engine;
    (void)settings;
    (void)store;
    (void)application;
}

// Defined after Parts, since unique_ptr needs the complete type to delete it.
GameServices::~GameServices() = default;

bool GameServices::TapOverlayControl(std::string_view name) {
    (void)name;
    return false;
}

}  // namespace pm::game
