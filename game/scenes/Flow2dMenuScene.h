#pragma once

namespace pm {
class Engine;
}

namespace pm::game {

// "menu" of the 2D-camera flow: the main menu's play, garage and settings with its pop-ups, drawn
// through the flow's 2D camera; play and the garage both lead to the bike selection, where a ride
// of this flow starts.
void BuildFlow2dMenuScene(Engine& engine);

}  // namespace pm::game
