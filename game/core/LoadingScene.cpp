/*
 * A routine loads the main menu by name, whatever the "game.flow" setting says.
 */
#include "game/core/LoadingScene.h"

#include "engine/object/Engine.h"

namespace pm::game {

void LoadingScene::OnSceneStart() { StartRoutine(LoadMenuAfterAWhile()); }

Routine LoadingScene::LoadMenuAfterAWhile() {
    co_await Wait(2.0);
    GetEngine().LoadScene("0_MainMenu");
}

}  // namespace pm::game
