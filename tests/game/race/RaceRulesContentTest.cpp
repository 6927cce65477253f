// The race scenes as the level selection loads them: what the laps, the results, the markers and
// the finish are made of and wired to.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/core/PrefKeys.h"
#include "game/race/FinishLine.h"
#include "game/race/LapCheckpoint.h"
#include "game/race/PlayerBehaviour.h"
#include "game/race/PositonHandler.h"
#include "game/race/PositoningMeshContols.h"
#include "game/race/RacingGameplay.h"
#include "game/race/StartLine.h"
#include "game/tracks/TrackLevels.h"
#include "packages/racepos/RaceLap.h"
#include "tests/game/race/RaceWorld.h"

namespace pm::game {
namespace {

struct RaceRulesContent : pm::testing::RaceWorld {
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> out;
        engine->ForEachObject([&](Object& o) {
            for (T* c : o.GetComponents<T>()) out.push_back(c);
        });
        return out;
    }
};

// Per level and mode: the lap counter counts the level's laps; the lap line and two checkpoints
// carry its gates, each an enabled trigger; every rider reports its finish.
TEST_F(RaceRulesContent, TheLapCounterTheGatesAndTheFinishingHookAreWiredOnEveryLevel) {
    struct Case {
        const char* scene;
        const char* key;
        int mode;
        int level;
    };
    for (const Case& c : {Case{"GameplayDirt", keys::kLevelConditions, 1, 1}, Case{"GameplayDirt", keys::kLevelConditions, 1, 10},
                          Case{"GameplaySnow", keys::kLevelConditionsSnow, 2, 12}}) {
        Start({}, {{c.key, c.level}});
        GameManager::Instance().Mode = c.mode;
        Load(c.scene);
        Frame();
        const std::string where = std::string(c.scene) + " level " + std::to_string(c.level);

        const auto counters = All<RacingGameplay>();
        ASSERT_EQ(counters.size(), 1u) << where;
        EXPECT_EQ(counters[0]->totalLaps, tracks::LevelLaps(c.level)) << where;

        int line = 0, middle = 0, end = 0;
        for (LapCheckpoint* gate : All<LapCheckpoint>()) {
            EXPECT_TRUE(gate->racing.Get() == counters[0]) << where;
            const auto* trigger = gate->GetObject().GetComponent<BoxCollider>();
            ASSERT_NE(trigger, nullptr) << gate->GetObject().Name();
            EXPECT_TRUE(trigger->IsTrigger() && trigger->Enabled()) << gate->GetObject().Name();
            // The start line switches its trigger off after the player's first pass: not a lap line.
            EXPECT_EQ(gate->GetObject().GetComponent<StartLine>(), nullptr) << gate->GetObject().Name();
            (gate->gate == LapCheckpoint::Gate::Line ? line : gate->gate == LapCheckpoint::Gate::Middle ? middle : end)++;
        }
        EXPECT_EQ(line, 1) << where;
        EXPECT_EQ(middle, 1) << where;
        EXPECT_EQ(end, 1) << where;

        const auto lapsOfRiders = All<racepos::RaceLap>();
        EXPECT_EQ(lapsOfRiders.size(), 6u) << where;
        for (racepos::RaceLap* lap : lapsOfRiders) {
            EXPECT_TRUE(lap->onFinished) << lap->GetObject().Name();
            EXPECT_NE(lap->GetObject().GetComponent<PlayerBehaviour>(), nullptr) << lap->GetObject().Name();
        }
    }
}

// The finish line stands on the start line with four confetti bursts and a fire, all out until the
// player wins; the markers over the six riders are hidden until the start.
TEST_F(RaceRulesContent, TheFinishLineAndTheMarkersAreInPlace) {
    Start({}, {{keys::kLevelConditions, 3}});
    Load("GameplayDirt");
    Frame();
    ASSERT_NE(FinishLine::Static, nullptr);
    FinishLine& finish = *FinishLine::Static;
    Object* line = engine->FindIncludingInactive("StartLine");
    ASSERT_NE(line, nullptr);
    EXPECT_LT(glm::length(finish.GetTransform().Position() - line->GetTransform().Position()), 1e-3f);
    ASSERT_EQ(finish.confetties.size(), 4u);
    for (const Ref<Object>& c : finish.confetties) {
        ASSERT_TRUE(c);
        EXPECT_FALSE(c->ActiveSelf());
        ASSERT_NE(c->GetComponent<ParticleSystem>(), nullptr);
        EXPECT_GT(c->GetComponent<ParticleSystem>()->bursts.at(0).count, 0);
    }
    ASSERT_TRUE(finish.fire);
    EXPECT_FALSE(finish.fire->ActiveSelf());
    EXPECT_FALSE(finish.fire->GetComponentsInChildren<ParticleSystem>(true).empty());

    ASSERT_NE(PositoningMeshContols::Static, nullptr);
    EXPECT_EQ(PositoningMeshContols::Static->meshes.size(), 6u);
    for (const Ref<Object>& marker : PositoningMeshContols::Static->meshes)
        for (MeshRenderer* r : marker->GetComponentsInChildren<MeshRenderer>(true)) EXPECT_FALSE(r->Enabled());
}

// The lap counter writes the display's value ("2/1" on the first of two laps), never its caption;
// the results list has a line for each of the six places.
TEST_F(RaceRulesContent, TheLapTextIsTheDisplaysValueAndTheListHasALinePerPlace) {
    Start({}, {{keys::kLevelConditions, 10}});
    Load("GameplayDirt");
    Frame();
    const auto counters = All<RacingGameplay>();
    ASSERT_EQ(counters.size(), 1u);
    ASSERT_TRUE(counters[0]->lapText);
    EXPECT_EQ(counters[0]->lapText->text, "2/1");
    Object* display = engine->FindIncludingInactive("LapsText");
    ASSERT_NE(display, nullptr);
    for (ui::Text* t : display->GetComponentsInChildren<ui::Text>(true))
        if (t != counters[0]->lapText.Get()) EXPECT_NE(t->text, "2/1") << "only the value is written";
    const auto results = All<PositonHandler>();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_GE(results[0]->positionsText.size(), 6u);
}

}  // namespace
}  // namespace pm::game
