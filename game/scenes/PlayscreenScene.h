#pragma once

namespace pm {
class Engine;
}

namespace pm::game {

// "playscreen", the race of the 2D-camera flow: the stored level's track in full, the player's bike,
// nine computer riders, the finish, the level's obstacles and the screens of its 2D camera.
void BuildPlayscreen(Engine& engine);

}  // namespace pm::game
