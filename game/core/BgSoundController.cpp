/*
 * The first instance claims the static pointer and keeps its root object across loads.
 */
#include "game/core/BgSoundController.h"

#include "engine/object/Engine.h"

namespace pm::game {

BgSoundController* BgSoundController::instance = nullptr;

BgSoundController::~BgSoundController() {
    // A duplicate being destroyed must not clear the survivor's pointer.
    if (instance == this) instance = nullptr;
}

void BgSoundController::OnCreated() {
    if (instance) {
        GetEngine().Destroy(GetObject());
        return;
    }
    instance = this;
    GetEngine().KeepAcrossLoads(GetTransform().Root().GetObject());
}

}  // namespace pm::game
