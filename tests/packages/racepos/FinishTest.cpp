// Ranks, the finish and the finishing hook.
#include <gtest/gtest.h>
#include <map>

#include "tests/packages/racepos/RaceRig.h"

namespace pm::racepos::testing {
namespace {

struct HookCall {
    std::string rider;
    int finishedRacePosition;
    int racePosition;
    bool hasFinished;
    bool operator==(const HookCall&) const = default;
};

void RecordFinishes(const RaceRig::Rider& r, std::vector<HookCall>& calls) {
    r.lap->onFinished = [&calls](RaceLap& lap) {
        calls.push_back({lap.GetObject().Name(), lap.finishedRacePosition, lap.position->racePosition, lap.hasFinished});
    };
}

// Six riders from the grid race two laps at their own pace, then ride on over the line once more.
// A seventh, whose end is switched off, laps them all.
TEST_F(RaceRig, TheFinishingHookFiresOnceWithThePlaceAtTheFinishAndThatPlaceStays) {
    const float speeds[] = {24, 26, 22, 30, 20, 28};
    std::vector<Rider> field;
    std::vector<HookCall> calls;
    for (int slot = 0; slot < 6; ++slot) {
        const double start = layout.grid[slot].distance - length;
        field.push_back(AddRider("slot " + std::to_string(slot), start, {{3 * length + 20, speeds[slot]}},
                                 slot % 2 ? 3.0f : -3.0f));
        field.back().lap->lastLap = 2;
        RecordFinishes(field.back(), calls);
    }
    const Rider lapper = AddRider("lapper", -1, {{4 * length - 10, 36}});
    lapper.lap->lastLap = 2;
    lapper.lap->finishEnabled = false;
    RecordFinishes(lapper, calls);

    std::map<std::string, int> frozen;  // rider -> the race position it finished with
    for (int frame = 0; frame < 150 * 60; ++frame) {
        Frames(1);
        for (const Rider& r : field) {
            const auto it = frozen.find(r.object->Name());
            if (it != frozen.end())
                ASSERT_EQ(r.position->racePosition, it->second) << r.object->Name() << " moved after finishing";
            else if (r.lap->hasFinished)
                frozen[r.object->Name()] = r.position->racePosition;
        }
    }
    ASSERT_TRUE(field[4].ride->Done()) << "the slowest rider rode all its legs";

    const std::vector<HookCall> expected = {
        {"slot 3", 0, 0, true}, {"slot 5", 1, 1, true}, {"slot 1", 2, 2, true},
        {"slot 0", 3, 3, true}, {"slot 2", 4, 4, true}, {"slot 4", 5, 5, true},
    };
    EXPECT_EQ(calls, expected);
    for (const Rider& r : field) EXPECT_EQ(r.position->LapsCompleted(), 3) << "laps go on being counted";
    // Further along than any of them, but behind every rider that finished.
    EXPECT_EQ(lapper.position->LapsCompleted(), 3);
    EXPECT_GT(lapper.position->Progress(), field[3].position->Progress());
    EXPECT_EQ(lapper.position->racePosition, 6);
    EXPECT_FALSE(lapper.lap->hasFinished);
    EXPECT_EQ(lapper.lap->finishedRacePosition, -1);

    // Switched on later, the end comes at the next lap it completes.
    lapper.lap->finishEnabled = true;
    lapper.ride->Then({{5 * length + 10, 36}});
    RideOut({lapper});
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls.back(), (HookCall{"lapper", 6, 6, true}));
}

// Riders finishing in the same step are placed by who crossed the line first within it, not by who
// is further past it at the end of the step.
TEST_F(RaceRig, RidersFinishingInOneStepArePlacedByWhoCrossedFirst) {
    std::vector<HookCall> calls;
    const Rider slow = AddRider("slow", -6, {{length - 0.05}});
    const Rider fast = AddRider("fast", -12, {{length - 0.9}});
    for (const Rider& r : {slow, fast}) {
        r.lap->lastLap = 1;
        RecordFinishes(r, calls);
    }
    RideOut({slow, fast});
    Frames(1);
    ASSERT_TRUE(calls.empty());
    Put(slow, length + 0.1);  // crossed a third of the way through the step
    Put(fast, length + 0.5);  // crossed two thirds of the way through it
    Frames(1);
    EXPECT_GT(fast.position->Progress(), slow.position->Progress());
    EXPECT_EQ(calls, (std::vector<HookCall>{{"slow", 0, 0, true}, {"fast", 1, 1, true}}));
    EXPECT_EQ(track->Standings(), (std::vector<RacePosition*>{slow.position, fast.position}));
}

TEST_F(RaceRig, AFinishingHookMayDestroyRidersAtOnce) {
    std::vector<std::string> hooks;
    const Rider first = AddRider("first", -6, {{length - 0.05}});
    const Rider second = AddRider("second", -12, {{length - 0.9}});
    const Rider third = AddRider("third", -18, {{length - 30}});
    for (const Rider& r : {first, second, third}) r.lap->lastLap = 1;
    first.lap->onFinished = [&](RaceLap& lap) {
        hooks.push_back(lap.GetObject().Name());
        engine.DestroyImmediate(*second.object);
        engine.DestroyImmediate(*first.object);
    };
    second.lap->onFinished = [&](RaceLap& lap) { hooks.push_back(lap.GetObject().Name()); };
    RideOut({first, second, third});
    Put(first, length + 0.1);
    Put(second, length + 0.5);
    Frames(1);
    EXPECT_EQ(hooks, std::vector<std::string>{"first"}) << "a rider destroyed before its hook gets nothing";
    Frames(10);
    EXPECT_EQ(track->Standings(), std::vector<RacePosition*>{third.position});
    EXPECT_EQ(third.position->racePosition, 0);
}

}  // namespace
}  // namespace pm::racepos::testing
