// The lap counter of the race: the checkpoint order that arms a lap, the lap text and its clock, the
// log lines at the end, and the computer riders it counts and stops, through the gates on a track.
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/object/Time.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/ui/Text.h"
#include "game/race/LapCheckpoint.h"
#include "game/race/RacingGameplay.h"
#include "tests/packages/vehicle/RaceRig.h"

namespace pm::game {
namespace {

// The gates as the operations they call for the player; Count is IncreaseLap on its own.
enum class Pass { Line, Middle, End, Count };

// One ride: the gates in the order they are passed, and the lap expected at the end when counting
// starts from 1.
struct LapCase {
    const char* ride;
    std::vector<Pass> passes;
    int lap;
};

// Calls the lap counter's methods directly, with no physics, so the rules of arming and counting
// are tested apart from the trigger gates that LapGatesTest rides through.
class RacingGameplayTest : public ::testing::Test {
protected:
    StepClock clock;
    Engine engine{clock};
    LogCapture log;
    RacingGameplay* racing = nullptr;
    ui::Text* text = nullptr;

    void SetUp() override {
        engine.BuildObjects([&] {
            text = &engine.CreateObject("Laps").AddComponent<ui::Text>();
            racing = &engine.CreateObject("RaceRules").AddComponent<RacingGameplay>();
            // The text is assigned while the objects are still being built, so the counter has it
            // by its first frame.
            racing->lapText = text;
        });
    }
    void Run(double seconds) {
        // Adding a half rounds to the nearest frame, so a product such as 3.9 * 60 cannot lose a
        // frame to floating-point error.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            clock.Step();
            engine.Frame();
        }
    }
    // Crossing the line counts first and resets after. The other way round, the reset would clear
    // the middle and end just passed, and no lap would ever count.
    void Ride(const std::vector<Pass>& passes) {
        for (Pass p : passes) switch (p) {
                case Pass::Line:
                    racing->IncreaseLap();
                    racing->ResetWay();
                    break;
                case Pass::Middle: racing->MidWay(); break;
                case Pass::End: racing->PostWay(); break;
                case Pass::Count: racing->IncreaseLap(); break;
            }
    }
};

TEST_F(RacingGameplayTest, ALapCountsOnlyAfterTheMiddleAndThenTheEndSinceTheLine) {
    using enum Pass;
    // Only the order middle, end, line counts. Line, End, Middle, Line stays at 1 because the end
    // came before the middle, while one more End before the line makes it 2. Middle, Line, End,
    // Line stays at 1 because the line cleared the middle. Two counts in a row after one lap give
    // 2, so counting uses up the arming by itself.
    const LapCase cases[] = {
        {"one lap", {Line, Middle, End, Line}, 2},
        {"the line twice after one lap", {Middle, End, Line, Line}, 2},
        {"IncreaseLap twice", {Middle, End, Count, Count}, 2},
        {"end before middle", {Line, End, Middle, Line}, 1},
        {"middle only", {Line, Middle, Line}, 1},
        {"back over the line between", {Middle, Line, End, Line}, 1},
        {"ridden back: end, middle, then on to the end", {Line, End, Middle, End, Line}, 2},
        {"two laps", {Middle, End, Line, Middle, End, Line}, 3},
    };
    for (const LapCase& c : cases) {
        // All rides share one component, so its counters and flag are set back for each. Five laps
        // in total is more than any ride reaches (the longest ends at 3), which keeps the end of
        // the race out of this test.
        racing->lap = 1;
        racing->totalLaps = 5;
        racing->once = false;
        racing->wrongWayCounter = 0;
        Ride(c.passes);
        EXPECT_EQ(racing->lap, c.lap) << c.ride;
    }
}

TEST_F(RacingGameplayTest, TheLapTextFollowsEveryTwoSecondsOfGameTimeAndStopsWhenDisabled) {
    racing->totalLaps = 2;
    Run(1.0 / 60);
    // The text reads total laps first, then the current lap: "2/1" is lap 1 of 2.
    EXPECT_EQ(text->text, "2/1");
    Ride({Pass::Middle, Pass::End, Pass::Line});
    // Half speed tells game time from real time: 3.9 s of frames are only 1.95 s of game time, and
    // 0.2 s more bring it to 2.05, past the two-second refresh. A timer on real time would already
    // have shown the new lap at the first check.
    engine.GetTime().SetTimeScale(0.5f);
    Run(3.9);  // 1.95 s of game time
    EXPECT_EQ(text->text, "2/1");
    Run(0.2);
    EXPECT_EQ(text->text, "2/2");

    racing->SetEnabled(false);
    text->text.clear();
    // Six seconds at half speed are three of game time, longer than a refresh, so a counter still
    // running would have filled the cleared text.
    Run(6);
    EXPECT_EQ(text->text, "");
    racing->SetEnabled(true);
    // No frame runs in between: enabling the counter writes the text at once.
    EXPECT_EQ(text->text, "2/2");
}

// The last lap ends in "Win" while at most one computer rider finished ahead, and the text stays
// at the race's laps; with two ahead it is "Fail" and the count goes past them.
TEST_F(RacingGameplayTest, TheLastLapLogsWinOrFail) {
    struct Case {
        int scoreRank;
        const char* line;
        const char* text;
    };
    for (const Case& c : {Case{1, "Win", "2/2"}, Case{2, "Win", "2/2"}, Case{3, "Fail", "2/3"}}) {
        racing->lap = 1;
        racing->totalLaps = 2;
        racing->scoreRank = c.scoreRank;
        log.Clear();
        // This ride takes lap 1 to 2, which is not yet the end of a two-lap race, so nothing may
        // be logged.
        Ride({Pass::Line, Pass::Middle, Pass::End, Pass::Line});
        EXPECT_TRUE(log.Infos().empty()) << "no line before the last lap";
        // The line is crossed once more after the finish. The log is compared as a whole list, so
        // a second result line would fail the test.
        Ride({Pass::Middle, Pass::End, Pass::Line, Pass::Line});
        EXPECT_EQ(log.Infos(), std::vector<std::string>{c.line}) << "scoreRank " << c.scoreRank;
        // Two seconds take in a refresh of the text, which does not change at the crossing itself.
        Run(2);
        EXPECT_EQ(text->text, c.text) << "scoreRank " << c.scoreRank;
    }
}

// Riders lap the shared test track through trigger gates on its line and checkpoints, as the race
// scenes place them.
class LapGatesTest : public ::testing::Test {
protected:
    vehicle::testing::RaceRig rig;
    LogCapture log;
    RacingGameplay* racing = nullptr;
    const pm::testing::TestTrack& track = pm::testing::GetTestTrack();

    Object& Gate(const std::string& name, const pm::testing::TrackMark& at) {
        Object& gate = rig.engine.CreateObject(name);
        gate.GetTransform().SetPosition(at.position + glm::vec3(0, 3, 0));
        // The box's local Z is turned along the riding direction, which lays its width across the
        // road. The direction is normalised because the look rotation needs a unit vector.
        gate.GetTransform().SetRotation(glm::quatLookAtLH(glm::normalize(at.forward), glm::vec3(0, 1, 0)));
        // The box is made 6 units wider than the road, so a rider close to the edge still passes
        // through it.
        gate.AddComponent<BoxCollider>(glm::vec3(track.roadWidth + 6, 8, 1)).SetTrigger(true);
        return gate;
    }
    // The assertion at the end leaves only this method when it fails; the calling test goes on.
    void Build(int totalLaps) {
        racing = &rig.engine.CreateObject("RaceRules").AddComponent<RacingGameplay>();
        racing->totalLaps = totalLaps;
        std::vector<Object*> checkpoints;
        for (size_t i = 0; i < track.checkpoints.size(); ++i)
            checkpoints.push_back(&Gate("Checkpoint " + std::to_string(i), track.checkpoints[i]));
        ASSERT_TRUE(LapCheckpoint::PlaceGates(*racing, &Gate("Line", track.MarkAt(0)), checkpoints));
    }
};

// The middle gate arms the lap before the end gate does, from two checkpoints on; one checkpoint is both.
TEST_F(LapGatesTest, TheMiddleAndTheEndAreTwoCheckpointsApartFromTwoOn) {
    auto& counter = rig.engine.CreateObject("Counter").AddComponent<RacingGameplay>();
    // One counter is reused, but each round makes its own line and checkpoints, so roles from an
    // earlier round are not read again.
    for (size_t count = 1; count <= 5; ++count) {
        Object& line = rig.engine.CreateObject("Line");
        std::vector<Object*> checkpoints;
        for (size_t i = 0; i < count; ++i) checkpoints.push_back(&rig.engine.CreateObject("Checkpoint"));
        ASSERT_TRUE(LapCheckpoint::PlaceGates(counter, &line, checkpoints));
        // An object may carry more than one gate component, as a lone checkpoint does, so all its
        // roles are collected.
        auto roleOn = [](const Object& o) {
            std::vector<LapCheckpoint::Gate> roles;
            for (LapCheckpoint* gate : o.GetComponents<LapCheckpoint>()) roles.push_back(gate->gate);
            return roles;
        };
        using G = LapCheckpoint::Gate;
        EXPECT_EQ(roleOn(line), std::vector<G>{G::Line});
        // Both start at an index that no checkpoint has, so a role that was not placed fails the
        // checks below. With three checkpoints the end must be 2 and the middle less than that;
        // with one, both are 0.
        size_t middle = count, end = count;
        for (size_t i = 0; i < count; ++i)
            for (G role : roleOn(*checkpoints[i])) (role == G::Middle ? middle : end) = i;
        EXPECT_EQ(end, count - 1) << count << " checkpoints";
        if (count >= 2) EXPECT_LT(middle, end) << count << " checkpoints";
        else EXPECT_EQ(middle, 0u);
    }
    EXPECT_FALSE(LapCheckpoint::PlaceGates(counter, nullptr, {}));
    // The list holds exactly one error, which also shows that the five valid layouts logged none.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"race: the track has no start line or no checkpoints; the lap counter cannot count laps"});
}

TEST_F(LapGatesTest, APlayerRidingTwoLapsOfTwoCountsTwoAndWins) {
    Build(2);
    rig.AddRider(0, 7).SetTag("Player");
    // Begins with the current lap and gains an entry only on a change, so the list is the
    // counter's full history.
    std::vector<int> laps{racing->lap};
    // The ride stops at the first log line; the limit of 18000 steps keeps a rider that never
    // finishes from hanging the test.
    for (int step = 0; step < 120 * 150 && log.Infos().empty(); ++step) {
        rig.Steps(1);
        if (racing->lap != laps.back()) laps.push_back(racing->lap);
    }
    // The winning pass does not raise the lap to 3: the counter stays at the race's total.
    EXPECT_EQ(laps, (std::vector<int>{1, 2}));
    EXPECT_EQ(log.Infos(), std::vector<std::string>{"Win"});
    EXPECT_EQ(rig.Driver(0).lap, 2);
}

TEST_F(LapGatesTest, AComputerRiderOnItsLastLapIsCountedOnceAndStopsTwoSecondsAfterTheLine) {
    Build(1);
    rig.AddRider(1, 7);
    // Negative means not counted yet. The rank starts at 1 and goes up when a computer rider
    // finishes, so the first value above 1 marks the time of its crossing.
    double counted = -1;
    for (int step = 0; step < 120 * 80 && counted < 0; ++step) {
        rig.Steps(1);
        if (racing->scoreRank > 1) counted = rig.Seconds();
    }
    ASSERT_GT(counted, 0) << "the rider was not counted at the line after its lap";
    EXPECT_EQ(racing->scoreRank, 2);
    EXPECT_EQ(rig.Driver(0).lap, 1);

    Object& rider = *rig.riders[0].object;
    while (rig.Seconds() < counted + 1.99) rig.Steps(1);
    // Just before two seconds have passed the rider is still driven and moving, which shows that
    // the stop is delayed and not made at the line.
    EXPECT_TRUE(rig.Controller(0).externallyControlled);
    EXPECT_GT(glm::length(rig.Body(0).Velocity()), 5.0f) << "riding on past the line";
    while (rig.Seconds() < counted + 2.0 - 1e-9) rig.Steps(1);
    // The wait above ends a tiny margin early, so rounding in the summed time cannot add an extra
    // step. By then control, engine, driver, box collider and navigation must all be off or gone
    // and the body at rest.
    EXPECT_FALSE(rig.Controller(0).externallyControlled);
    EXPECT_FALSE(rig.Controller(0).EngineRunning());
    EXPECT_EQ(rider.GetComponent<vehicle::ComputerDriver>(), nullptr);
    EXPECT_EQ(rider.GetComponent<BoxCollider>(), nullptr);
    // The agent sits on the rider or a child that may be inactive, so the search includes inactive
    // objects. It is disabled, not removed.
    EXPECT_FALSE(rider.GetComponentInChildren<vehicle::NavigationAgent>(true)->Enabled());
    EXPECT_LT(glm::length(rig.Body(0).Velocity()), 1e-3f);
    EXPECT_EQ(racing->scoreRank, 2) << "counted once";
}

}  // namespace
}  // namespace pm::game
