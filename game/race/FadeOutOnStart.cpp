/*
 * Calls FadeOut once when the scene starts, or logs an error if no FadeScript is set.
 */
#include "game/race/FadeOutOnStart.h"

#include "engine/platform/Log.h"
#include "game/menus/FadeScript.h"

namespace pm::game {

void FadeOutOnStart::OnSceneStart() {
    if (fade)
        fade->FadeOut();
    else
        Log::Error("FadeOutOnStart has no FadeScript to lift the overlay with");
}

}  // namespace pm::game
