#include "game/core/GameManager.h"

namespace pm::game {

GameManager& GameManager::Instance() {
    static GameManager instance;  // made on the first call, lives until the process ends
    return instance;
}

}  // namespace pm::game
