#pragma once

namespace pm {
class Engine;
}

namespace pm::game {

// "1_ModeSelection": the dirt and snow cards with their outlines, back, the loading panels.
void BuildModeSelectionScene(Engine& engine);

}  // namespace pm::game
