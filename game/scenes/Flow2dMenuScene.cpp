/*
 * Builds the shared main menu on the 2D flow's UI, then points play and garage at one scene.
 */
#include "game/scenes/Flow2dMenuScene.h"

#include "game/menus/MainMenu.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/MenuKit.h"

namespace pm::game {

void BuildFlow2dMenuScene(Engine& engine) {
    MainMenu& menu = BuildMainMenu(engine, menukit::MakeFlow2dUi);
    menu.playScene = "bikeselection";
    menu.garageScene = "bikeselection";
}

}  // namespace pm::game
