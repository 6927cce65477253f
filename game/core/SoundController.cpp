/*
 * Keeps the published pointer from dangling once its controller is destroyed.
 */
#include "game/core/SoundController.h"

namespace pm::game {

SoundController* SoundController::Static = nullptr;

SoundController::~SoundController() {
    // A newer scene's controller may already have taken the pointer, and that one must stay
    // published.
    if (Static == this) Static = nullptr;
}

}  // namespace pm::game
