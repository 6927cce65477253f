#include "game/scenes/PlayscreenScene.h"

#include <memory>

#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/store/Store.h"
#include "game/core/PrefKeys.h"
#include "game/core/Prefs.h"
#include "game/flow2d/play.h"
#include "game/race/RaceSeed.h"
#include "game/scenes/PlayscreenParts.h"

namespace pm::game {
void BuildPlayscreen(Engine& engine) {
    // The level as the controller reads it (which logs a stored level it cannot race).
    const int level = play::LevelToRace(Prefs().GetInt(keys::flow2d::kLevelConditions));
    const int trackNumber = play::RulesOf(level).track;
    PlayscreenParts parts{
        .level = level,
        .trackNumber = trackNumber,
        .layout = tracks::PlayscreenPlacements(trackNumber),
        .race = {.engine = engine,
                 .mode = tracks::TrackMode::Dirt,
                 .level = level,
                 .seed = BeginRaceSeed(),
                 .quality = engine.Service<Application>()->QualityLevel(),
                 .track = std::make_shared<const tracks::Track>(tracks::PlayscreenTrack(trackNumber))},
    };
    // First, so that it has placed the riders and read the level before their own hooks run.
    parts.controller = &engine.CreateObject("play").AddComponent<play>();
    BuildPlayscreenCourse(parts);
    BuildPlayscreenRiders(parts);
    BuildPlayscreenScreens(parts);
}

}  // namespace pm::game
