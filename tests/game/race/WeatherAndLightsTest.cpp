// Snow that comes and goes at random times, and floodlights and mast lights that swing on an 8 s beat.
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "game/race/LightHandler.h"
#include "game/race/SnowHandler.h"
#include "tests/game/race/PropWorld.h"

namespace pm::game {
namespace {

using testing::PropWorld;

struct SnowHandlerTest : PropWorld {
    Object* snow = nullptr;
    SnowHandler* weather = nullptr;

    // This hides the base's Make, hence the qualified calls inside. The seed is set before the
    // scene is built, and the snow starts switched off, so the first spell is a dry one.
    void Make(std::uint32_t seed, float enableMin, float enableMax, float disableMin, float disableMax) {
        SnowHandler::SeedSnow(seed);
        Build([&] {
            snow = &PropWorld::Make("Snowfall");
            snow->SetActive(false);
            weather = &PropWorld::Make("Weather").AddComponent<SnowHandler>();
            weather->snow = snow;
            weather->enableMinTime = enableMin;
            weather->enableMaxTime = enableMax;
            weather->disableMinTime = disableMin;
            weather->disableMaxTime = disableMax;
        });
    }
    // The lengths of the spells over `seconds`, alternately without and with snow, the first from
    // the scene's start.
    std::vector<double> Spells(double seconds) {
        // `seconds` is compared with Now(), so it is a time on the clock and not a duration: a
        // second scene in the same engine must pass Now() plus its length. A spell still running
        // at the end is not counted.
        std::vector<double> spells;
        Frames();
        int64_t since = engine.GetTime().GameMicros();
        bool showing = snow->ActiveSelf();
        while (Now() < seconds) {
            Frames();
            if (snow->ActiveSelf() == showing) continue;
            // Subtracting whole microseconds gives the same length wherever on the clock a spell
            // falls, which lets two runs be compared exactly.
            const int64_t now = engine.GetTime().GameMicros();
            spells.push_back(MicrosToSeconds(now - since));
            since = now;
            showing = snow->ActiveSelf();
        }
        return spells;
    }
};

TEST_F(SnowHandlerTest, WaitsThenSnowsForTimesDrawnBetweenTheirBoundsAgainAndAgain) {
    EXPECT_EQ(SnowHandler().enableMaxTime, 100);
    EXPECT_EQ(SnowHandler().disableMinTime, 0);
    Make(3, 1, 2, 3, 5);
    const std::vector<double> spells = Spells(120);
    // Even the longest pair, 2 s dry and 5 s of snow, fits 17 times into 120 s, which makes 34
    // spells, so no draw can fall short of 30.
    ASSERT_GE(spells.size(), 30u);
    double shortest[2] = {1e9, 1e9}, longest[2] = {0, 0};
    for (size_t i = 0; i < spells.size(); ++i) {
        // Even spells are dry and odd ones snowy, because the scene starts without snow.
        const size_t snowing = i % 2;
        const double low = snowing ? 3 : 1, high = snowing ? 5 : 2;
        // Each wait ends in the first frame at or after its time.
        EXPECT_GE(spells[i], low - 1e-9) << "spell " << i;
        // A wait that runs out between two frames is noticed at the next one, so a spell may be up
        // to 1/60 s too long.
        EXPECT_LE(spells[i], high + 1.0 / 60 + 1e-9) << "spell " << i;
        shortest[snowing] = std::min(shortest[snowing], spells[i]);
        longest[snowing] = std::max(longest[snowing], spells[i]);
    }
    // Drawn, not fixed: they spread over their ranges.
    EXPECT_LT(shortest[0], 1.3);
    EXPECT_GT(longest[0], 1.7);
    EXPECT_LT(shortest[1], 3.5);
    EXPECT_GT(longest[1], 4.5);
}

TEST_F(SnowHandlerTest, TheSameSeedGivesTheSameWeather) {
    const auto firstSpells = [&](std::uint32_t seed) {
        // A pair of spells lasts 8 s at most, so 60 s hold about 14 spells or more. The cut to ten
        // therefore drops the surplus and does not pad with zeros.
        Make(seed, 0, 4, 0, 4);
        std::vector<double> spells = Spells(Now() + 60);
        engine.DestroyImmediate(weather->GetObject());
        engine.DestroyImmediate(*snow);
        spells.resize(10);
        return spells;
    };
    const std::vector<double> first = firstSpells(11);
    // The second run starts later on the same clock, so equality also shows that seeding restarts
    // the draws.
    EXPECT_EQ(firstSpells(11), first);
    EXPECT_NE(firstSpells(12), first);
}

TEST_F(SnowHandlerTest, ATimeThatIsNotOneIsRefusedByName) {
    Make(1, 0, NAN, 0, 1);
    Frames(600);
    EXPECT_FALSE(snow->ActiveSelf());
    // One error after 600 frames: the bad time is reported once, not again in each frame.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors().front(),
              "SnowHandler on \"Weather\": enableMaxTime is nan, not a time in seconds; the weather stays as it is");
}

// Degrees between a local rotation and the one of these Euler angles.
float DegreesFrom(glm::quat actual, glm::vec3 euler) {
    const glm::quat expected = Transform::QuatFromEuler(euler);
    // The angle between two rotations is twice the arc cosine of their dot product, so a dot of
    // cos 5° means 10°. The absolute value is there because q and -q are the same rotation, and
    // the minimum because rounding just above 1 would make acos return NaN.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(actual, expected)))));
}

TEST_F(PropWorld, LightsHoldThreeSecondsTurnInOneAndComeBackEveryEightSeconds) {
    const glm::vec3 start(10, 30, 0);
    struct Case {
        LightHandler::lightType type;
        glm::vec3 turn;  // of the first swing
    };
    for (const Case& c : {Case{LightHandler::lightType::GroundLight, {20, 0, 0}}, Case{LightHandler::lightType::TopLight, {0, -120, 0}}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Transform* light = nullptr;
        Build([&] {
            light = &Make("Floodlight").GetTransform();
            light->SetLocalEulerAngles(start);
            light->GetObject().AddComponent<LightHandler>().rotate = c.type;
        });
        Frames();
        const double from = Now();  // the swing starts in this frame
        // Only runs forward, so the times must be asked for in rising order. The small allowance
        // keeps rounding from costing an extra frame.
        const auto at = [&](double seconds) {
            while (Now() < from + seconds - 1e-9) Frames();
            return light->LocalRotation();
        };
        // Three periods, so that a beat drifting by a little each time would show.
        for (int period = 0; period < 3; ++period) {
            const double p = 8.0 * period;
            EXPECT_LT(DegreesFrom(at(p + 3), start), 0.5f) << "held until " << p + 3 << " s";
            // A quarter of the one-second swing is 5° for the ground light and 30° for the top
            // light. One frame is 2° of the top light's swing, so half a degree of tolerance
            // leaves no room for a frame's delay.
            EXPECT_LT(DegreesFrom(at(p + 3.25), start + c.turn * 0.25f), 0.5f) << "a quarter of the way: evenly";
            EXPECT_LT(DegreesFrom(at(p + 4), start + c.turn), 0.5f);
            EXPECT_LT(DegreesFrom(at(p + 7), start + c.turn), 0.5f) << "held";
            EXPECT_LT(DegreesFrom(at(p + 8.1), start), 0.5f) << "back at the start after " << p + 8 << " s";
        }
        engine.DestroyImmediate(light->GetObject());
    }
}

}  // namespace
}  // namespace pm::game
