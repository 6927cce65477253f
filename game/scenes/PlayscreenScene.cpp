#include "game/scenes/PlayscreenScene.h"

#include <array>
#include <memory>

#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/store/Store.h"
#include "game/core/PrefKeys.h"
#include "game/core/Prefs.h"
#include "game/flow2d/play.h"
#include "game/scenes/PlayscreenParts.h"

namespace pm::game {
namespace {

// The track each level races on.
constexpr std::array<int, play::kLevels> kTrackOfLevel{1, 2, 3, 1, 2, 3, 2, 1, 3, 2};

// The level as the controller reads it: a stored level outside 1..10 races level 1 (the controller
// says so in the log).
int StoredLevel() {
    const int stored = Prefs().GetInt(keys::flow2d::kLevelConditions);
    return stored >= 1 && stored <= play::kLevels ? stored : 1;
}

}  // namespace

void BuildPlayscreen(Engine& engine) {
    const int level = StoredLevel();
    const int trackNumber = kTrackOfLevel[static_cast<size_t>(level - 1)];
    PlayscreenParts parts{
        .level = level,
        .trackNumber = trackNumber,
        .layout = tracks::PlayscreenPlacements(trackNumber),
        .race = {.engine = engine,
                 .mode = tracks::TrackMode::Dirt,
                 .level = level,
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
