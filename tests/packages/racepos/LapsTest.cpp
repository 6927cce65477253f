// Laps: the start from the grid, what counts as a lap, and checkpoints reported by triggers.
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "tests/packages/racepos/RaceRig.h"

namespace pm::racepos::testing {
namespace {

// In metres per second, about 69.4. At 60 frames a second that is 1.16 m a frame.
constexpr float k250kmh = 250.0f / 3.6f;

TEST_F(RaceRig, StartersBehindTheLineBeginLapOneWithNothingCompleted) {
    std::vector<Rider> riders;
    // Subtracting the length turns a grid distance into a negative start: the first slot, 6 m
    // behind the line, becomes -6 and its ride ends at 54. All ride equally far at the same speed,
    // so the slot number stays the expected race position.
    for (size_t slot = 0; slot < layout.grid.size(); ++slot)
        riders.push_back(AddRider("grid " + std::to_string(slot), layout.grid[slot].distance - length,
                                  {{layout.grid[slot].distance - length + 60, 20}}));
    Frames(1);
    for (size_t slot = 0; slot < riders.size(); ++slot) {
        SCOPED_TRACE(slot);
        const RacePosition& p = *riders[slot].position;
        EXPECT_EQ(p.LapsCompleted(), 0);
        // The half metre of slack covers the frame already ridden, about 0.33 m at 20 m/s.
        EXPECT_NEAR(p.Progress(), layout.grid[slot].distance - length, 0.5) << "minus the distance to the line";
        EXPECT_EQ(p.racePosition, static_cast<int>(slot));
    }
    RideOut(riders);
    for (size_t slot = 0; slot < riders.size(); ++slot) {
        SCOPED_TRACE(slot);
        const RacePosition& p = *riders[slot].position;
        EXPECT_EQ(p.LapsCompleted(), 0) << "crossing the line at the start completes nothing";
        EXPECT_NEAR(p.Progress(), layout.grid[slot].distance - length + 60, 0.01);
        EXPECT_EQ(p.racePosition, static_cast<int>(slot));
    }
}

TEST_F(RaceRig, ARiderPlacedOnOrJustPastTheLineStartsItsFirstLapThere) {
    // At 0 or beyond, lap one has already begun, so the first crossing at `length` completes it. A
    // start at 5 ends with a progress of length + 15.
    for (const double start : {0.0, 5.0}) {
        SCOPED_TRACE(start);
        const Rider r = AddRider("rolling " + std::to_string(start), start, {{start + length + 10, 40}});
        RideOut({r});
        EXPECT_EQ(r.position->LapsCompleted(), 1);
        EXPECT_NEAR(r.position->Progress(), start + length + 10, 0.01);
    }
}

// Each ride starts from the first grid slot, 6 m behind the line.
TEST_F(RaceRig, ALapCountsOnlyForwardAcrossTheLineAfterTheCheckpointsInOrder) {
    const double L = length;
    const double cp0 = layout.checkpoints[0].distance, cp1 = layout.checkpoints[1].distance;
    // On the main straight, 60 m past the line; and level with it on the back straight.
    const double mainStraight = 60, backStraight = 120 + 40 * 3.14159265 + 60;
    struct Case {
        const char* name;
        // Legs are ridden in turn, each to a distance that goes on counting past `length` and
        // below 0. A third value of true goes straight there instead of along the road.
        std::vector<Leg> legs;
        int laps;
    };
    // A lap ridden backwards has to be made good first. From -6 back to -L - 20 the line is
    // crossed backwards at -L; coming forward to 10 crosses it at -L and at 0 with a full lap
    // between, yet the count is 0. Riding on to L + 10 adds the one real lap.
    const Case cases[] = {
        {"one lap", {{L + 10}}, 1},
        {"three laps at 250 km/h", {{3 * L + 10, k250kmh}}, 3},
        {"back and forth over the line after a lap",
         {{L + 10}, {L - 10}, {L + 10}, {L - 10}, {L + 10}, {L - 10}, {L + 10}},
         1},
        {"backing up before the line, then on", {{L - 10}, {L - 40}, {L + 10}}, 1},
        {"back over the line, then a lap backwards", {{-L - 20}, {10}}, 0},
        {"a lap the wrong way round, then one forward", {{-L - 20}, {L + 10}}, 1},
        {"cutting across the infield past the first checkpoint", {{mainStraight}, {backStraight, 20, true}, {L + 10}}, 0},
        {"a lap lost to a cut, then a clean one",
         {{mainStraight}, {backStraight, 20, true}, {L + 10}, {2 * L + 10}},
         1},
        // Back over the second checkpoint takes it back; a cut from there to the straight misses it.
        {"back past the second checkpoint, then a cut to the line",
         {{cp1 + 5}, {cp1 - 10}, {L - 10, 20, true}, {L + 10}},
         0},
        {"back past the second checkpoint, then through it again", {{cp1 + 5}, {cp1 - 10}, {L + 10}}, 1},
        {"back past both checkpoints, then on", {{cp1 + 5}, {cp0 - 5}, {L + 10}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rider r = AddRider(c.name, layout.grid[0].distance - L, c.legs);
        RideOut({r});
        // Checked when all legs are done, so a case that gains a lap and loses it again is judged
        // by the final count alone.
        EXPECT_EQ(r.position->LapsCompleted(), c.laps);
        r.object->SetActive(false);
    }
}

TEST_F(RaceRig, ALapLostToACutTakesALapOffProgress) {
    // 120 m of straight, half a circle of radius 40 (about 125.7 m) and 60 m more come to about
    // 305.7 m.
    const double backStraight = 120 + 40 * 3.14159265 + 60;
    const Rider cutter = AddRider("cutter", -6, {{60}, {backStraight, 20, true}});
    const Rider clean = AddRider("clean", -20, {{length + 5}});
    RideOut({cutter});
    // Followed across the infield to where it rejoined the road.
    EXPECT_NEAR(cutter.position->Distance(), backStraight, 0.5);
    // The cut still pays at this point, since the missed checkpoint costs nothing until the line
    // is reached.
    EXPECT_EQ(cutter.position->racePosition, 0);
    cutter.ride->Then({{length + 10}});
    RideOut({cutter, clean});
    EXPECT_EQ(cutter.position->LapsCompleted(), 0);
    // The rider stands at length + 10 but is credited with no lap, so only the 10 m past the line
    // remain. The clean rider, 5 m behind it on the road, is therefore a lap less 5 m ahead.
    EXPECT_NEAR(cutter.position->Progress(), 10, 0.01);
    EXPECT_EQ(clean.position->LapsCompleted(), 1);
    EXPECT_NEAR(clean.position->Progress(), length + 5, 0.01);
    EXPECT_EQ(clean.position->racePosition, 0);
    EXPECT_EQ(cutter.position->racePosition, 1);
}

// The last checkpoint 0.2 m before the line: one step at 250 km/h passes both, and the pass must be
// taken before the line is.
TEST(RaceTrackGates, ACheckpointAndTheLinePassedInOneStepAreTakenInTheOrderRidden) {
    StepClock clock;
    Engine engine(clock);
    // The line halfway along a side, so that the last stretch runs straight over it.
    const TrackPath square("square", {{0, 0, 0}, {0, 0, 50}, {100, 0, 50}, {100, 0, -50}, {0, 0, -50}});
    // The sides add up to 50 + 100 + 100 + 100 + 50 = 400 m, which puts the second checkpoint 0.2
    // m before the line.
    RaceTrack& track = engine.CreateObject("Track").AddComponent<RaceTrack>(square, std::vector<float>{200, 399.8f}, 10);
    Object& rider = engine.CreateObject("rider");
    rider.GetTransform().SetPosition(square.PointAt(-5));
    RacePosition& position = rider.AddComponent<RacePosition>();
    const auto frame = [&] {
        clock.Step();
        engine.Frame();
    };
    // Rides at full speed over the line at 0, which completes nothing, and past the checkpoint at
    // 200.
    for (float d = -5; d < 399.6f; d += k250kmh / 60) {
        rider.GetTransform().SetPosition(square.PointAt(d));
        frame();
    }
    // Stops just short of 399.8, so the last checkpoint is still open when the decisive step
    // begins.
    rider.GetTransform().SetPosition(square.PointAt(399.6f));
    frame();
    ASSERT_EQ(position.CheckpointsPassed(), 1);
    // This step of 0.7 m spans both 399.8 and 400. Were the line taken first, one of two
    // checkpoints would be missing and the lap lost; taken in order, the lap counts and the number
    // passed goes back to 0.
    rider.GetTransform().SetPosition(square.PointAt(400.3f));
    frame();
    EXPECT_EQ(position.LapsCompleted(), 1);
    EXPECT_EQ(position.CheckpointsPassed(), 0);
    EXPECT_EQ(track.Standings().front(), &position);
}

// With no checkpoints to pass, it is the line alone that still keeps the start from counting.
TEST(RaceTrackGates, OnATrackWithoutCheckpointsTheStartStillCountsNothing) {
    StepClock clock;
    Engine engine(clock);
    const TrackPath square("square", {{0, 0, 0}, {0, 0, 50}, {100, 0, 50}, {100, 0, -50}, {0, 0, -50}});
    engine.CreateObject("Track").AddComponent<RaceTrack>(square, std::vector<float>{}, 10);
    Object& rider = engine.CreateObject("rider");
    rider.GetTransform().SetPosition(square.PointAt(-5));
    RacePosition& position = rider.AddComponent<RacePosition>();
    const auto rideTo = [&](float from, float to) {
        // Both ends are included, so 61 frames run and the next call can start exactly where this
        // one stopped, without a jump.
        for (int frame = 0; frame <= 60; ++frame) {
            rider.GetTransform().SetPosition(square.PointAt(from + (to - from) * frame / 60));
            clock.Step();
            engine.Frame();
        }
    };
    rideTo(-5, 5);
    EXPECT_EQ(position.LapsCompleted(), 0);
    // Going back over the line and forward again only returns to where the rider was. The whole
    // test crosses forward four times, at 0 twice and at 400 twice, and ends with one lap.
    rideTo(5, -5);
    rideTo(-5, 5);
    EXPECT_EQ(position.LapsCompleted(), 0);
    rideTo(5, 405);
    EXPECT_EQ(position.LapsCompleted(), 1);
    rideTo(405, 395);
    rideTo(395, 405);
    EXPECT_EQ(position.LapsCompleted(), 1);
}

TEST_F(RaceRig, CheckpointsReportedByTriggersCountInOrderOnly) {
    // With the gates off, riding past a checkpoint no longer counts, which the case with no
    // reports confirms. OnCheckpoint is then what passes them.
    track->checkpointGates = false;
    struct Case {
        const char* name;
        std::vector<int> reported;  // in the order the triggers report them
        int laps;
    };
    // A report counts only if it is the next one expected. In {1, 0} the 1 comes too early and is
    // ignored, then 0 is taken, which leaves one of two passed and no lap. In {0, 0, 1} the
    // repeated 0 changes nothing.
    const Case cases[] = {
        {"none reported", {}, 0},
        {"both in order", {0, 1}, 1},
        {"out of order", {1, 0}, 0},
        {"the first twice, then the second", {0, 0, 1}, 1},
        {"the second only", {1, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Halts 20 m before the line, so the reports below arrive within the lap that the next leg
        // closes.
        const Rider r = AddRider(c.name, -6, {{length - 20}});
        RideOut({r});
        for (int index : c.reported) r.position->OnCheckpoint(index);
        r.ride->Then({{length + 10}});
        RideOut({r});
        EXPECT_EQ(r.position->LapsCompleted(), c.laps);
        r.object->SetActive(false);
    }
}

TEST_F(RaceRig, ACheckpointTheTrackDoesNotHaveIsRefusedWithOneLogLine) {
    const Rider r = AddRider("rider 7", -6);
    Frames(1);
    // Capturing starts after the first frame, so the list compared below holds just the errors of
    // these two calls, one for each index beyond either end of 0 to 1.
    LogCapture log;
    r.position->OnCheckpoint(2);
    r.position->OnCheckpoint(-1);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "racepos: rider \"rider 7\" entered checkpoint 2, but its track has 2 (0 to 1)",
                                "racepos: rider \"rider 7\" entered checkpoint -1, but its track has 2 (0 to 1)"}));
    EXPECT_EQ(r.position->CheckpointsPassed(), 0);
}

}  // namespace
}  // namespace pm::racepos::testing
