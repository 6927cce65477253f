/*
 * Clears just gameover and win; other GameManager flags keep their values.
 */
#include "game/core/ResetVariables.h"

#include "game/core/GameManager.h"

namespace pm::game {

void ResetVariables::OnCreated() {
    GameManager::Instance().gameover = false;
    GameManager::Instance().win = false;
}

}  // namespace pm::game
