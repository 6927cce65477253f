// The race recorder in the race scene as the game runs it: with race.record the race is written to the
// data folder's replays/ when the player leaves it, with every frame up to then and none after; without
// it nothing is written; the pause panel's SAVE REPLAY writes it at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/object/Engine.h"
#include "engine/store/Store.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/race/GamePlayScript.h"
#include "game/race/RaceRecorder.h"
#include "game/race/RaceSeed.h"
#include "game/world/World.h"
#include "tests/support/TempDir.h"

namespace pm::game {
namespace {

namespace fs = std::filesystem;

struct RecordedRace {
    pm::testing::TempDir dir;
    std::unique_ptr<World> world;

    explicit RecordedRace(std::vector<std::string> settings) {
        GameManager::Instance().Mode = 1;
        GameManager::Instance().Bike = 3;
        WorldOptions options;
        options.dataFolder = dir.Path();
        options.settings = std::move(settings);
        options.beforeServices = [](Store& store) { store.Set(keys::kLevelConditions, 1); };
        world = std::make_unique<World>(std::move(options));
        EXPECT_TRUE(world->GetEngine().LoadSceneNow("GameplayDirt"));
    }
    ~RecordedRace() { world->GetEngine().Shutdown(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Frame();
    }
    std::vector<fs::path> Kept() const {
        std::vector<fs::path> files;
        if (fs::exists(dir.Path() / "replays"))
            for (const auto& entry : fs::directory_iterator(dir.Path() / "replays")) files.push_back(entry.path());
        return files;
    }
    static RaceReplay Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return ReadReplay(std::string{std::istreambuf_iterator<char>(in), {}}, BuildId());
    }
};

TEST(RaceRecorder, WithRaceRecordTheRaceIsWrittenAsThePlayerLeavesIt) {
    RecordedRace race({"race.record=true"});
    race.Frames(30);
    EXPECT_TRUE(race.Kept().empty()) << "nothing is written while the race runs";
    GamePlayScript::Static->BtnMenu();
    race.Frames(30);
    race.world->GetEngine().Shutdown();

    const std::vector<fs::path> kept = race.Kept();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].extension(), ".pmreplay");
    const RaceReplay replay = RecordedRace::Read(kept[0]);
    EXPECT_EQ(replay.frames.size(), 30u) << "the frames up to the leaving one, none of the loading after it";
    EXPECT_EQ(replay.mode, "dirt");
    EXPECT_EQ(replay.bike, 3);
    EXPECT_EQ(replay.autopilotSkill, std::nullopt);
}

TEST(RaceRecorder, WithoutItOnlySaveReplayWritesTheRace) {
    RecordedRace race({});
    race.Frames(30);
    race.world->GetEngine().Shutdown();
    EXPECT_TRUE(race.Kept().empty());

    RecordedRace saved({});
    saved.Frames(20);
    GamePlayScript::Static->BtnSaveReplay();
    ASSERT_EQ(saved.Kept().size(), 1u) << "written at once";
    EXPECT_EQ(RecordedRace::Read(saved.Kept()[0]).frames.size(), 20u);
    saved.Frames(10);
    saved.world->GetEngine().Shutdown();
    ASSERT_EQ(saved.Kept().size(), 1u);
    EXPECT_EQ(RecordedRace::Read(saved.Kept()[0]).frames.size(), 30u) << "and again with the rest as the game quits";
}

// A race restarted on its seed within the second it began is kept beside the first, not over it.
TEST(RaceRecorder, TwoRacesOfOneSeedInOneSecondAreBothKept) {
    SeedRace(7);
    RecordedRace race({"race.record=true"});
    race.Frames(30);
    ASSERT_TRUE(race.world->GetEngine().LoadSceneNow("GameplayDirt"));
    race.Frames(40);
    race.world->GetEngine().Shutdown();
    std::multiset<size_t> frames;
    for (const fs::path& file : race.Kept()) frames.insert(RecordedRace::Read(file).frames.size());
    EXPECT_EQ(frames, (std::multiset<size_t>{30, 40}));
}

}  // namespace
}  // namespace pm::game
