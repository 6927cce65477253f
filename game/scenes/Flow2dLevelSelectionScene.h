#pragma once

namespace pm {
class Engine;
}

namespace pm::game {

// "levelselection" of the 2D-camera flow: a scrolling landscape with dust and snow in front of it,
// ten level buttons with their locks and highlights, Play, back and the loading screen, driven by
// one LevelController; its screens are drawn through the flow's 2D camera.
void BuildFlow2dLevelSelectionScene(Engine& engine);

}  // namespace pm::game
