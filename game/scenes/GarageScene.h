#pragma once

namespace pm {
class Engine;
class Object;
}  // namespace pm

namespace pm::game {

class BikeSelection;

// "3_GarageSelection": the garage with the four bikes on a turning stand, their panels, locks and
// prices, the buy, select and start controls, the coin balance, the rewarded-ad offer with its
// pop-ups, the loading screens and the sparks, all driven by one BikeSelection.
void BuildGarageScene(Engine& engine);

// Its content, with the screens under the root `makeUi` makes (a canvas, or a flow's 2D camera).
BikeSelection& BuildGarage(Engine& engine, Object& (*makeUi)(Engine&));

}  // namespace pm::game
