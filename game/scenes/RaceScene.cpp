#include "game/scenes/RaceScene.h"

#include <array>
#include <memory>
#include <utility>

#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "game/core/ResetVariables.h"
#include "game/race/RaceLevel.h"
#include "game/race/RaceSeed.h"
#include "game/scenes/RaceSceneParts.h"
#include "game/tracks/TrackGenerator.h"

namespace pm::game {
namespace {

// A level's track is the same on every build of it and takes tens of milliseconds to generate: the
// last one of each mode is kept for the next race, which in a run of many races (the balance report's
// workers) is most often the same level again.
std::shared_ptr<const tracks::Track> LevelTrack(tracks::TrackMode mode, int level) {
    static std::array<std::pair<int, std::shared_ptr<const tracks::Track>>, 2> kept;
    auto& [keptLevel, track] = kept[mode == tracks::TrackMode::Dirt ? 0 : 1];
    if (!track || keptLevel != level) {
        track = std::make_shared<const tracks::Track>(tracks::GenerateTrack(tracks::LevelTrackParams(mode, level)));
        keptLevel = level;
    }
    return track;
}

void BuildRaceScene(Engine& engine, tracks::TrackMode mode) {
    const int level = RaceLevel();
    RaceSceneParts parts{.engine = engine,
                         .mode = mode,
                         .level = level,
                         .seed = BeginRaceSeed(),
                         .quality = engine.Service<Application>()->QualityLevel(),
                         .track = LevelTrack(mode, level)};
    // First, so that every race, a replay's too, starts neither lost nor won.
    engine.CreateObject("ResetVariables").AddComponent<ResetVariables>();
    BuildRaceTracks(parts);
    BuildRaceRiders(parts);
    BuildRaceUi(parts);
    BuildRaceControls(parts);
    BuildRaceRules(parts);
    BuildRaceStart(parts);
    BuildRacePhotoAndHints(parts);
}

}  // namespace

void BuildGameplayDirt(Engine& engine) { BuildRaceScene(engine, tracks::TrackMode::Dirt); }
void BuildGameplaySnow(Engine& engine) { BuildRaceScene(engine, tracks::TrackMode::Snow); }

}  // namespace pm::game
