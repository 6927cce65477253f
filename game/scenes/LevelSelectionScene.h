#pragma once

namespace pm {
class Engine;
}

namespace pm::game {

// "2_LevelSelection": a paged grid of twelve levels for each mode, locks and outlines, back, the
// loading panels.
void BuildLevelSelectionScene(Engine& engine);

}  // namespace pm::game
