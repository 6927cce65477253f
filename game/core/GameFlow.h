#pragma once
#include <string>

namespace pm {
class Settings;
}

namespace pm::game {

// Which scene flow the boot leads into: "main" (the main menu, mode and level selection, garage and
// race) or "2d" (the flow drawn through a 2D camera). Both share the store, the ads and consent.
inline constexpr const char* kGameFlowKey = "game.flow";
void RegisterFlowSettings(Settings& settings);

// The menu the boot opens once its waits are over: "0_MainMenu", or "menu" for the 2D-camera flow.
std::string FirstMenuScene(const Settings& settings);

}  // namespace pm::game
