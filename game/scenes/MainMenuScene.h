#pragma once

namespace pm {
class Engine;
}

namespace pm::game {

// "0_MainMenu": title, play and garage, the settings, privacy and exit pop-ups, rating, music.
void BuildMainMenuScene(Engine& engine);

}  // namespace pm::game
