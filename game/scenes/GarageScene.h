#pragma once

namespace pm {
class Engine;
}

namespace pm::game {

// "3_GarageSelection": the garage with the four bikes on a turning stand, their panels, locks and
// prices, the buy, select and start controls, the coin balance, the rewarded-ad offer with its
// pop-ups, the loading screens and the sparks, all driven by one BikeSelection.
void BuildGarageScene(Engine& engine);

}  // namespace pm::game
