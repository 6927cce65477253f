#include "game/scenes/RaceSceneParts.h"

namespace pm::game {

// PLACEHOLDER until this step is built: it adds nothing to the scene.
void BuildRacePhotoAndHints(RaceSceneParts&) {}

}  // namespace pm::game
