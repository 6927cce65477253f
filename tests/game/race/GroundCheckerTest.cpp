// A fail zone in a race: the player's bike falling into it loses the race once; nothing else does.
#include "game/race/GroundChecker.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/GamePlayScript.h"
#include "tests/game/race/RaceWorld.h"

namespace pm::game {
namespace {

struct GroundCheckerTest : testing::RaceWorld {
    GroundChecker* zone = nullptr;

    void SetUp() override {
        Start({}, {{"levelConditions", 4}});
        UseRaceScene([this](Engine& e) {
            e.CreateObject("AudioSource").AddComponent<AudioSource>();
            e.CreateObject("GamePlayScript").AddComponent<GamePlayScript>();
            Object& pit = e.CreateObject("FailZone");
            pit.AddComponent<BoxCollider>(glm::vec3(10, 2, 10)).SetTrigger(true);
            zone = &pit.AddComponent<GroundChecker>();
            zone->once = true;  // as a scene might leave it: the scene's start clears it
        });
        Load("GameplayDirt");
        Frame();
        ForgetSent();
    }
    // A body tagged `tag` dropped through the zone, then taken away.
    void Fall(const std::string& tag) {
        Object& body = engine->CreateObject("Falling");
        body.SetTag(tag);
        body.GetTransform().SetPosition({0, 3, 0});
        body.AddComponent<SphereCollider>(0.4f);
        body.AddComponent<Rigidbody>();
        Run(1.5);
        engine->DestroyImmediate(body);
    }
};

TEST_F(GroundCheckerTest, OnlyThePlayersFallLosesTheRaceAndOnlyOnce) {
    EXPECT_FALSE(zone->once);
    Fall("Untagged");
    EXPECT_FALSE(zone->once);
    EXPECT_TRUE(Progression().empty());

    Fall("Player");
    EXPECT_TRUE(zone->once);
    EXPECT_EQ(Progression(), std::vector<std::string>{"fail 4"});

    // The lost race stops the clock; with it running again a second fall loses nothing more.
    engine->GetTime().SetTimeScale(1);
    Fall("Player");
    EXPECT_EQ(Progression(), std::vector<std::string>{"fail 4"});
}

}  // namespace
}  // namespace pm::game
