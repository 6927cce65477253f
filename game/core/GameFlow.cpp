/*
 * Registers the setting that picks the scene flow and maps its value to a menu scene.
 */
#include "game/core/GameFlow.h"

#include "engine/platform/Settings.h"

namespace pm::game {

void RegisterFlowSettings(Settings& settings) {
    settings.Register(SettingKey::String(kGameFlowKey, "main", {"main", "2d"},
                                         "The scenes the boot leads into: main (main menu, mode and level "
                                         "selection, garage, race) or 2d (the flow drawn through a 2D camera: "
                                         "menu, bike and level selection, playscreen)."));
}

std::string FirstMenuScene(const Settings& settings) {
    // Any value but "2d" leads to the main menu, so a further flow needs its own case.
    return settings.GetString(kGameFlowKey) == "2d" ? "menu" : "0_MainMenu";
}

}  // namespace pm::game
