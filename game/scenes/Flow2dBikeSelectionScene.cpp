/*
 * Builds the shared garage on the 2D flow's UI, then overwrites the returned BikeSelection's start
 * scene, back scene and bike preference key.
 */
#include "game/scenes/Flow2dBikeSelectionScene.h"

#include "game/core/PrefKeys.h"
#include "game/menus/BikeSelection.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/GarageScene.h"

namespace pm::game {

void BuildFlow2dBikeSelectionScene(Engine& engine) {
    BikeSelection& garage = BuildGarage(engine, menukit::MakeFlow2dUi);
    garage.startScene = "levelselection";
    garage.backScene = "menu";
    garage.bikeKey = keys::flow2d::kCurrentBike;
}

}  // namespace pm::game
