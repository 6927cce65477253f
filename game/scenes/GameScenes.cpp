#include "game/scenes/GameScenes.h"

#include "engine/object/Engine.h"
#include "game/core/LoadingScene.h"
#include "game/scenes/BootScene.h"
#include "game/scenes/Flow2dBikeSelectionScene.h"
#include "game/scenes/Flow2dLevelSelectionScene.h"
#include "game/scenes/Flow2dMenuScene.h"
#include "game/scenes/GarageScene.h"
#include "game/scenes/LevelSelectionScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/ModeSelectionScene.h"
#include "game/scenes/PlayscreenScene.h"
#include "game/scenes/RaceScene.h"

namespace pm::game {
namespace {

// A boot screen of its own that nothing in the current flow loads: it opens the main menu.
void BuildLoading(Engine& engine) { engine.CreateObject("LoadingScene").AddComponent<LoadingScene>(); }

}  // namespace

SceneTable MakeSceneTable() {
    SceneTable table;
    table.Add("Boot", BuildBoot)
        .Add("0_MainMenu", BuildMainMenuScene)
        .Add("1_ModeSelection", BuildModeSelectionScene)
        .Add("2_LevelSelection", BuildLevelSelectionScene)
        .Add("3_GarageSelection", BuildGarageScene)
        .Add("GameplayDirt", BuildGameplayDirt)
        .Add("GameplaySnow", BuildGameplaySnow)
        // The flow built on a 2D camera.
        .Add("menu", BuildFlow2dMenuScene)
        .Add("bikeselection", BuildFlow2dBikeSelectionScene)
        .Add("levelselection", BuildFlow2dLevelSelectionScene)
        .Add("playscreen", BuildPlayscreen)
        .Add("Loading", BuildLoading);
    return table;
}

}  // namespace pm::game
