#include "game/race/GroundChecker.h"

#include "engine/object/Object.h"
#include "engine/physics/Collider.h"
#include "game/race/GamePlayScript.h"

namespace pm::game {

void GroundChecker::OnSceneStart() { once = false; }

void GroundChecker::OnTriggerEnter(Collider& other) {
    if (other.GetObject().Tag() != "Player" || once) return;
    once = true;
    // A race scene without its controller (a test, a scene still being put together) has no race to lose.
    if (GamePlayScript::Static) GamePlayScript::Static->LevelFail();
}

}  // namespace pm::game
