#include "game/scenes/RaceScene.h"

#include <memory>

#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "game/core/ResetVariables.h"
#include "game/race/RaceLevel.h"
#include "game/race/RaceSeed.h"
#include "game/scenes/RaceSceneParts.h"
#include "game/tracks/TrackGenerator.h"

namespace pm::game {
namespace {

void BuildRaceScene(Engine& engine, tracks::TrackMode mode) {
    const int level = RaceLevel();
    RaceSceneParts parts{.engine = engine,
                         .mode = mode,
                         .level = level,
                         .seed = BeginRaceSeed(),
                         .quality = engine.Service<Application>()->QualityLevel(),
                         .track = std::make_shared<const tracks::Track>(
                             tracks::GenerateTrack(tracks::LevelTrackParams(mode, level)))};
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
