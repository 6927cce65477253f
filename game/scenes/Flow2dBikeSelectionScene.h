#pragma once

namespace pm {
class Engine;
}

namespace pm::game {

// "bikeselection" of the 2D-camera flow: the garage with its four bikes, prices and shared coins,
// its screens drawn through the flow's 2D camera. Start stores the bike in "currentBike" (1..4) and
// leads to "levelselection"; back leads to "menu".
void BuildFlow2dBikeSelectionScene(Engine& engine);

}  // namespace pm::game
