// A computer rider's top speed: a fresh draw between its two bounds every race.
#include "game/race/AISpeedHandler.h"

#include <set>

#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "packages/vehicle/ComputerDriver.h"

namespace pm::game {
namespace {

struct Bounds {
    float minimumSpeed, maximumSpeed;
};

// `races` races of one rider whose handler finds its driver on its own object: the top speeds drawn.
std::vector<float> TopSpeeds(Bounds bounds, int races) {
    StepClock clock;
    Engine engine{clock};
    // The builder runs again on every load, so each race gets a new rider and a new handler. The
    // bounds are captured by value and stay the same for all of them.
    engine.MutableScenes().Add("Race", [bounds](Engine& e) {
        Object& rider = e.CreateObject("Rider");
        rider.AddComponent<vehicle::ComputerDriver>();
        auto& handler = rider.AddComponent<AISpeedHandler>();
        handler.minimumSpeed = bounds.minimumSpeed;
        handler.maximumSpeed = bounds.maximumSpeed;
    });
    std::vector<float> drawn;
    for (int race = 0; race < races; ++race) {
        // The order matters: load, step the clock, play one frame, then read. The driver is looked
        // up afresh each time because the one from the last race went with its scene.
        engine.LoadSceneNow("Race");
        clock.Step();
        engine.Frame();
        drawn.push_back(engine.FindComponent<vehicle::ComputerDriver>()->maximumSpeed);
    }
    engine.Shutdown();
    return drawn;
}

TEST(AISpeedHandlerTest, DefaultsToFiftyToAHundred) {
    const AISpeedHandler handler;
    EXPECT_EQ(handler.minimumSpeed, 50);
    EXPECT_EQ(handler.maximumSpeed, 100);
}

TEST(AISpeedHandlerTest, DrawsAFreshTopSpeedBetweenTheBoundsEachRace) {
    // A fixed seed makes the draws repeatable, so the count of different speeds below cannot fail
    // by chance from run to run.
    AISpeedHandler::SeedSpeeds(11);
    // The second pair has its bounds swapped and must still draw between 120 and 140.
    for (const Bounds bounds : {Bounds{120, 140}, Bounds{140, 120}}) {
        const std::vector<float> drawn = TopSpeeds(bounds, 40);
        for (float speed : drawn) {
            EXPECT_GE(speed, 120);
            EXPECT_LE(speed, 140);
        }
        // More than 30 different values in 40 races leaves room for a few repeats but not for one
        // draw reused.
        EXPECT_GT(std::set<float>(drawn.begin(), drawn.end()).size(), 30u) << "the same speed race after race";
    }
}

TEST(AISpeedHandlerTest, EqualBoundsGiveTheSameTopSpeedEveryRace) {
    for (float speed : TopSpeeds({90, 90}, 5)) EXPECT_EQ(speed, 90);
}

}  // namespace
}  // namespace pm::game
