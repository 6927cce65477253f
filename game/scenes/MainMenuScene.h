#pragma once

namespace pm {
class Engine;
class Object;
}  // namespace pm

namespace pm::game {

class MainMenu;

// "0_MainMenu": title, play and garage, the settings, privacy and exit pop-ups, rating, music.
void BuildMainMenuScene(Engine& engine);

// Its content, with the screens under the root `makeUi` makes (a canvas, or a flow's 2D camera).
MainMenu& BuildMainMenu(Engine& engine, Object& (*makeUi)(Engine&));

}  // namespace pm::game
