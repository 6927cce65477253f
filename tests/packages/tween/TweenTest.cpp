// Tweens by chained calls, and the tween engine under both styles: properties sampled over time,
// loops, delays on both clocks, completion, tweens on destroyed objects, order, and bad input.
#include "packages/tween/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/packages/tween/TweenFixture.h"

namespace pm::tween::testing {
namespace {

using Tweens = TweenFixture;

// The rows run together for 2 s and are sampled at 3 s too, to show that the values hold after the
// end.
TEST_F(Tweens, EachPropertyMovesFromWhereItStandsToItsTarget) {
    // Children of a moved and turned parent, so that world and local values differ.
    Transform& parent = Make("parent");
    parent.SetLocalPosition({10, 0, 0});
    // An unmoved child then stands at world x 10 and world angle 30, so a tween in the wrong space
    // gives wrong numbers.
    parent.SetLocalEulerAngles({0, 30, 0});
    struct Row {
        const char* name;
        // The second argument is the row's own out, for the tweens that report through a setter
        // instead of moving the transform.
        std::function<Tween(Transform&, glm::vec4& out)> start;
        // Four components, so that one table can hold colours with alpha; the transform rows leave
        // w at 0.
        std::function<glm::vec4(const Transform&, glm::vec4 out)> read;
        std::vector<glm::vec4> expected;  // at 0.5, 1, 2 and 3 s
        bool angles = false;
        Transform* transform = nullptr;
        // Setters keep a reference to this field, so the vector of rows must not grow once the
        // tweens have started.
        glm::vec4 out{0};
    };
    std::vector<Row> rows = {
        {"MoveLocal",
         [](Transform& t, glm::vec4&) {
             return MoveLocal(t, {4, 0, 0}, 2);
         },
         [](const Transform& t, glm::vec4) { return glm::vec4(t.LocalPosition(), 0); },
         {{1, 0, 0, 0}, {2, 0, 0, 0}, {4, 0, 0, 0}, {4, 0, 0, 0}}},
        {"Move",
         [](Transform& t, glm::vec4&) {
             // The target is in world space: from 10 to 14 in 2 s gives 11 after 0.5 s.
             return Move(t, {14, 0, 0}, 2);
         },
         [](const Transform& t, glm::vec4) { return glm::vec4(t.Position(), 0); },
         {{11, 0, 0, 0}, {12, 0, 0, 0}, {14, 0, 0, 0}, {14, 0, 0, 0}}},
        {"Scale, ease out quad",
         [](Transform& t, glm::vec4&) {
             // After 0.5 s a quarter of the time has gone and the ease gives 1 - 0.75 * 0.75 =
             // 0.4375, so the scale is 1 + 2 * 0.4375 = 1.875.
             return Scale(t, {3, 3, 3}, 2).SetEase(Ease::OutQuad);
         },
         [](const Transform& t, glm::vec4) { return glm::vec4(t.LocalScale(), 0); },
         {glm::vec4(1.875f, 1.875f, 1.875f, 0), glm::vec4(2.5f, 2.5f, 2.5f, 0), glm::vec4(3, 3, 3, 0),
          glm::vec4(3, 3, 3, 0)}},
        {"RotateLocal",
         [](Transform& t, glm::vec4&) {
             return RotateLocal(t, {0, 90, 0}, 2);
         },
         [](const Transform& t, glm::vec4) { return glm::vec4(t.LocalEulerAngles(), 0); },
         {{0, 22.5f, 0, 0}, {0, 45, 0, 0}, {0, 90, 0, 0}, {0, 90, 0, 0}},
         true},
        {"Rotate",
         [](Transform& t, glm::vec4&) {
             // The world angle starts at the parent's 30, so a quarter of the way to 90 is 45,
             // where the local row above reads 22.5.
             return Rotate(t, {0, 90, 0}, 2);
         },
         [](const Transform& t, glm::vec4) { return glm::vec4(t.EulerAngles(), 0); },
         {{0, 45, 0, 0}, {0, 60, 0, 0}, {0, 90, 0, 0}, {0, 90, 0, 0}},
         true},
        {"Float, ease in quad",
         [](Transform& t, glm::vec4& out) {
             // Ease in squares the time: 0.25 * 0.25 * 10 = 0.625.
             return Float(t, 0, 10, 2, [&out](float v) { out.x = v; }).SetEase(Ease::InQuad);
         },
         [](const Transform&, glm::vec4 out) { return out; },
         {{0.625f, 0, 0, 0}, {2.5f, 0, 0, 0}, {10, 0, 0, 0}, {10, 0, 0, 0}}},
        {"Color",
         [](Transform& t, glm::vec4& out) {
             // Alpha runs against the other channels, from 1 to 0, so a channel mix-up would show.
             return Color(t, {0, 0, 0, 1}, {1, 0.5f, 0, 0}, 2, [&out](glm::vec4 v) { out = v; });
         },
         [](const Transform&, glm::vec4 out) { return out; },
         {{0.25f, 0.125f, 0, 0.75f}, {0.5f, 0.25f, 0, 0.5f}, {1, 0.5f, 0, 0}, {1, 0.5f, 0, 0}}},
    };
    for (Row& row : rows) {
        row.transform = &Make(row.name);
        row.transform->SetParent(&parent, false);
        // The tween handle converts to true only if the tween was started, so a refusal ends the
        // test here.
        ASSERT_TRUE(row.start(*row.transform, row.out)) << row.name;
    }
    // The positions in this list match the positions in the expected lists above.
    const std::vector<double> times = {0.5, 1, 2, 3};
    for (size_t i = 0; i < times.size(); ++i) {
        RunUntil(times[i]);
        for (const Row& row : rows) {
            // The fourth component matters for the colour row, so outside the angle rows it is
            // compared separately from Near.
            const glm::vec4 actual = row.read(*row.transform, row.out), expected = row.expected[i];
            if (row.angles)
                EXPECT_TRUE(SameAngles(actual, expected)) << row.name << " at " << times[i] << " s";
            else
                EXPECT_TRUE(Near(actual, expected) && std::abs(actual.w - expected.w) < 1e-4f)
                    << row.name << " at " << times[i] << " s: w " << actual.w;
        }
    }
    // Tweens that have ended are dropped by the engine, even while their objects live on.
    EXPECT_EQ(tweens.Count(), 0u) << "every tween ended";
}

// A count is in single passes, so a ping-pong there and back counts as two.
TEST_F(Tweens, RestartAndPingPongOverSeveralCycles) {
    // A value from 0 to 1 over 1 s, sampled at these times:
    const std::vector<double> times = {0.25, 0.5, 1, 1.25, 1.5, 2, 2.25, 3, 3.75};
    struct Row {
        const char* name;
        LoopType loop;
        int count;
        Ease ease;
        std::vector<float> expected;
        // In seconds of game time; also decides whether one completion or none is expected.
        double completesAt;  // 0: never
        float value = -1;
        int completions = 0;
        // Stays 0 when no callback runs, which matches the 0 that stands for never.
        double completedAt = 0;
    };
    // On a cycle boundary a restarting tween already reads its start: 0 at 1 s and 2 s. Only the
    // last boundary of a counted loop keeps the end value, so three restarts read 1 at 3 s.
    std::vector<Row> rows = {
        {"once", LoopType::None, 1, Ease::Linear, {0.25, 0.5, 1, 1, 1, 1, 1, 1, 1}, 1},
        {"restart for ever", LoopType::Restart, -1, Ease::Linear, {0.25, 0.5, 0, 0.25, 0.5, 0, 0.25, 0, 0.75}, 0},
        {"restart three times", LoopType::Restart, 3, Ease::Linear, {0.25, 0.5, 0, 0.25, 0.5, 0, 0.25, 1, 1}, 3},
        {"ping-pong for ever", LoopType::PingPong, -1, Ease::Linear, {0.25, 0.5, 1, 0.75, 0.5, 0, 0.25, 1, 0.25}, 0},
        // On the way back the ease plays backwards: the value retraces its way out.
        {"ping-pong ease out quad",
         LoopType::PingPong,
         -1,
         Ease::OutQuad,
         {0.4375, 0.75, 1, 0.9375, 0.75, 0, 0.4375, 1, 0.4375},
         0},
        {"ping-pong there and back", LoopType::PingPong, 2, Ease::Linear, {0.25, 0.5, 1, 0.75, 0.5, 0, 0, 0, 0}, 2},
    };
    Transform& owner = Make("owner");
    for (Row& row : rows) {
        // The callbacks keep references to the row, which stay valid because the vector is
        // complete before this loop.
        Float(owner, 0, 1, 1, [&row](float v) { row.value = v; })
            .SetEase(row.ease)
            .SetLoops(row.count, row.loop)
            .OnComplete([&row, this] {
                ++row.completions;
                row.completedAt = engine.GetTime().GameTime();
            });
    }
    // For the eased ping-pong, 1.25 s is 0.25 s into the way back, so it reads the ease at 0.75: 1
    // - 0.25 * 0.25 = 0.9375.
    for (size_t i = 0; i < times.size(); ++i) {
        RunUntil(times[i]);
        for (const Row& row : rows)
            EXPECT_NEAR(row.value, row.expected[i], 1e-5) << row.name << " at " << times[i] << " s";
    }
    // Far past the longest counted loop, so that a second completion would be caught.
    RunUntil(10);
    for (const Row& row : rows) {
        EXPECT_EQ(row.completions, row.completesAt > 0 ? 1 : 0) << row.name;
        EXPECT_DOUBLE_EQ(row.completedAt, row.completesAt) << row.name;
    }
}

TEST_F(Tweens, DelaysCountOnTheirClockAndTheStartValueIsTakenAfterTheDelay) {
    // Game time stands still from the outset, so only the real-time tween can use up its delay.
    engine.GetTime().SetTimeScale(0);
    Transform& gameTimed = Make("game");
    Transform& realTimed = Make("real");
    // Both tweens have the same delay and length and differ in their clock alone.
    MoveLocal(gameTimed, {1, 0, 0}, 1).SetDelay(1);
    MoveLocal(realTimed, {1, 0, 0}, 1).SetDelay(1).SetRealTime();
    RunUntil(0.5);
    // Had the start value been taken when the tween was made, y would begin at 0 and this 2 would
    // be lost.
    gameTimed.SetLocalPosition({0, 2, 0});  // during the delay: the tween starts from here
    // Real time has covered the 1 s delay and half of the move.
    RunUntil(1.5);
    EXPECT_TRUE(Near(realTimed.LocalPosition(), {0.5f, 0, 0})) << "real time goes on at time scale 0";
    EXPECT_TRUE(Near(gameTimed.LocalPosition(), {0, 2, 0})) << "game time stands still, and so does its delay";

    engine.GetTime().SetTimeScale(1);
    RunUntil(3);  // 1.5 s of game time: 1 s of delay, half of the move
    // Halfway from (0, 2, 0) to (1, 0, 0): y falls from 2 to 1 because the target covers the three
    // axes.
    EXPECT_TRUE(Near(gameTimed.LocalPosition(), {0.5f, 1, 0}));
    EXPECT_TRUE(Near(realTimed.LocalPosition(), {1, 0, 0}));

    // This time the scale drops in the middle of the movement, not during the delay.
    engine.GetTime().SetTimeScale(0);
    RunUntil(5);
    EXPECT_TRUE(Near(gameTimed.LocalPosition(), {0.5f, 1, 0})) << "a game-time tween halts with the time scale";
    // The halted tween is still kept; the real-time one ended at 2 s.
    EXPECT_EQ(tweens.Count(), 1u);
}

// Tweens on one box end in different ways: by running out, by being killed, after losing the
// callback's owner, not at all, and at once for lack of length.
TEST_F(Tweens, ACompletionCallbackRunsOnceAndOnlyWhileItsOwnerLives) {
    Transform& box = Make("box");
    int completed = 0;
    double completedAt = 0;
    MoveLocal(box, {1, 0, 0}, 1).OnComplete([&] {
        ++completed;
        completedAt = engine.GetTime().GameTime();
    });
    int killedCompleted = 0;
    // The handle is kept so that this one tween can be killed while the others on the box go on.
    Tween killed = Scale(box, {2, 2, 2}, 1).OnComplete([&] { ++killedCompleted; });
    int orphanCompleted = 0;
    Object& ownerObject = engine.CreateObject("owner");
    Behaviour& owner = ownerObject.AddComponent<Behaviour>();
    // This overload ties the callback to an owner other than the tweened object, so the two can
    // end separately.
    RotateLocal(box, {0, 90, 0}, 1).OnComplete(owner, [&] { ++orphanCompleted; });
    int forEverCompleted = 0;
    Tween forEver =
        Float(box, 0, 1, 0.25f, [](float) {}).SetLoops(-1, LoopType::PingPong).OnComplete([&] { ++forEverCompleted; });
    float noLengthValue = 0;
    int noLengthCompleted = 0;
    // A cycle of 0 s repeated for ever would never get anywhere, so such a tween sets its end
    // value and completes once.
    Float(box, 0, 1, 0, [&](float v) { noLengthValue = v; }).SetLoops(-1, LoopType::PingPong).OnComplete([&] {
        ++noLengthCompleted;
    });
    Frames(1);
    EXPECT_EQ(noLengthCompleted, 1) << "a tween of no length ends at its first step, whatever its loops";
    EXPECT_EQ(noLengthValue, 1);

    RunUntil(0.5);
    // Halfway from scale 1 to 2, which is where the 1.5 checked below comes from.
    killed.Kill();
    EXPECT_FALSE(killed.IsActive());
    // The rotation belongs to the box and keeps running; only its callback loses its owner.
    engine.Destroy(ownerObject);
    // Stops 1/60 s short of the end, to show that completion does not come early.
    RunUntil(1 - 1.0 / 60);
    EXPECT_EQ(completed, 0);
    RunUntil(1);
    EXPECT_EQ(completed, 1);
    EXPECT_DOUBLE_EQ(completedAt, 1.0);
    // Several seconds later the counts must not have changed.
    RunUntil(5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killedCompleted, 0) << "a killed tween never completes";
    EXPECT_TRUE(Near(box.LocalScale(), glm::vec3(1.5f))) << "and stays where it was killed";
    EXPECT_EQ(orphanCompleted, 0) << "the callback's owner is gone";
    EXPECT_TRUE(SameAngles(box.LocalEulerAngles(), {0, 90, 0})) << "its tween still ran";
    EXPECT_EQ(forEverCompleted, 0);
    EXPECT_TRUE(forEver.IsActive());
    EXPECT_EQ(noLengthCompleted, 1);
}

// Destroying an object has to end its tweens at once, although the object itself goes only later.
TEST_F(Tweens, ATweenOnADestroyedObjectDoesNothingAndIsDropped) {
    Transform& doomed = Make("doomed");
    int completed = 0;
    Tween move = MoveLocal(doomed, {10, 0, 0}, 1).OnComplete([&] { ++completed; });
    int setterCalls = 0;
    // This tween touches no transform; the object it was started on still decides how long it
    // lives.
    Float(doomed, 0, 1, 1, [&](float) { ++setterCalls; });
    RunUntil(0.5);
    EXPECT_TRUE(Near(doomed.LocalPosition(), {5, 0, 0}));
    // The setter's calls so far; one more call after the destruction would change the count.
    const int callsBefore = setterCalls;

    engine.Destroy(doomed.GetObject());
    EXPECT_FALSE(move.IsActive()) << "marked for destruction: the tween is gone at once";
    // The reference can still be used here because Destroy only marks the object. After the next
    // frame it must not be touched.
    Tween late = MoveLocal(doomed, {3, 0, 0}, 1);
    EXPECT_FALSE(late.IsActive()) << "a tween started on an object marked for destruction never starts";
    Frames(1);
    EXPECT_EQ(tweens.Count(), 0u);
    EXPECT_EQ(setterCalls, callsBefore);

    // A newcomer in the freed slots is not reached by the old tweens.
    Transform& newcomer = Make("newcomer");
    // Past the 1 s at which the old tweens would have ended, so late writes or completions would
    // show up on the newcomer.
    RunUntil(2);
    EXPECT_TRUE(Near(newcomer.LocalPosition(), {0, 0, 0}));
    EXPECT_EQ(completed, 0);
    // Starting a tween on a marked object is silent: unlike bad input, it logs nothing.
    EXPECT_TRUE(log.Errors().empty());
}

// Callbacks may destroy objects in the middle of a tween pass, including the object whose tween is
// being stepped.
TEST_F(Tweens, ObjectsDestroyedFromTweenCallbacksCauseNoFault) {
    Object& viaSetter = engine.CreateObject("setter");
    Object& viaCompletion = engine.CreateObject("completion");
    Object& other = engine.CreateObject("other");
    // The setter removes the object its own tween runs on. It must not be called again afterwards,
    // since viaSetter then refers to a dead object.
    Float(viaSetter.GetTransform(), 0, 1, 1, [&](float v) {
        if (v >= 0.5f) engine.DestroyImmediate(viaSetter);
    });
    // Must be made before the tween on other: both end in the same pass, and this callback has to
    // come first to remove other before its turn.
    MoveLocal(viaCompletion.GetTransform(), {1, 0, 0}, 0.5f).OnComplete([&] {
        engine.DestroyImmediate(viaCompletion);
        engine.DestroyImmediate(other);  // its own tween completes in this very pass
    });
    int otherCompleted = 0;
    MoveLocal(other.GetTransform(), {1, 0, 0}, 0.5f).OnComplete([&] { ++otherCompleted; });
    RunUntil(2);
    EXPECT_EQ(otherCompleted, 0) << "its object went before its callback's turn";
    EXPECT_EQ(tweens.Count(), 0u);
    // Proves that the setter did reach 0.5 and that its object was removed.
    EXPECT_EQ(engine.FindIncludingInactive("setter"), nullptr);
}

// By default a rotation runs through the numbers as given; the shortest path is a choice made per
// tween.
TEST_F(Tweens, RotationsTakeTheShortWayOnlyWhereAsked) {
    Transform& shortWay = Make("short");
    Transform& asGiven = Make("as given");
    Transform& spinner = Make("spinner");
    for (Transform* t : {&shortWay, &asGiven}) t->SetLocalEulerAngles({0, 350, 0});
    RotateLocal(shortWay, {0, 10, 0}, 1).SetShortestPath();
    // From 350 down to 10 is 340 degrees, so halfway stands at 180, while the short way passes 0.
    RotateLocal(asGiven, {0, 10, 0}, 1);
    // The three turns must not be reduced to an angle within one turn, which would be 0 and no
    // movement. After 0.5 s it is at 0.5 / 0.8 * -1080 = -675.
    RotateLocal(spinner, {0, -1080, 0}, 0.8f).SetLoops(-1, LoopType::Restart);
    RunUntil(0.5);
    EXPECT_TRUE(SameAngles(shortWay.LocalEulerAngles(), {0, 0, 0}));
    EXPECT_TRUE(SameAngles(asGiven.LocalEulerAngles(), {0, 180, 0}));
    EXPECT_TRUE(SameAngles(spinner.LocalEulerAngles(), {0, -675, 0})) << "0.5 s of three turns in 0.8 s";
}

// One full swing lasts 8 s. Time lost at each hand-over between callbacks would add up and show in
// the late samples.
TEST_F(Tweens, ASwingChainedFromCallbacksHoldsItsPeriod) {
    // Hold 3 s, turn 1 s, hold 3 s, turn back 1 s: each move starts the next from where it ended.
    Transform& light = Make("light");
    // The function refers to itself by reference, so it has to stay in scope as long as frames are
    // run.
    std::function<void(int)> swing = [&](int move) {
        glm::vec3 angles = light.LocalEulerAngles();
        // Even moves turn by -120 and odd ones back by 120, so the light alternates between two
        // positions.
        angles.y += move % 2 == 0 ? -120.0f : 120.0f;
        // The shortest path makes the turn independent of how the angle is read back, for example
        // as 240 instead of -120. The move number is copied, since the callback runs long after
        // this call returns.
        RotateLocal(light, angles, 1).SetDelay(3).SetShortestPath().OnComplete([&swing, move] { swing(move + 1); });
    };
    swing(0);
    // 11.5 s is 3.5 s into the second swing and 40 s is the end of the fifth, back at 0.
    const std::vector<std::pair<double, float>> samples = {{3, 0}, {3.5, -60},  {4, -120},  {7, -120}, {7.5, -60},
                                                           {8, 0}, {11.5, -60}, {12, -120}, {16, 0},   {40, 0}};
    for (auto [time, y] : samples) {
        RunUntil(time);
        EXPECT_TRUE(SameAngles(light.LocalEulerAngles(), {0, y, 0})) << "at " << time << " s";
    }
    // The next move is already waiting out its delay, and the finished ones are gone.
    EXPECT_EQ(tweens.Count(), 1u);
}

TEST_F(Tweens, AtASpeedTheTimeIsTheDistanceOverTheSpeedAndAxesLimitWhatMoves) {
    Transform& arrow = Make("arrow");
    Transform& button = Make("button");
    button.SetLocalEulerAngles({0, 0, 5});
    // With SetSpeedBased the third argument is a speed. Only x counts: from 1 to 0.98 is 0.02, at
    // 0.1 a second 0.2 s for one way. The zeros for y and z are not targets.
    Scale(arrow, {0.98f, 0, 0}, 0.1f).SetSpeedBased().SetAxes(Axes::X).SetLoops(-1, LoopType::PingPong);
    double wobbleEnded = 0;
    // From 5 to -5 is 10 degrees, at 40 a second 0.25 s.
    Rotate(button, {0, 0, -5}, 40).SetSpeedBased().OnComplete([&] { wobbleEnded = engine.GetTime().GameTime(); });
    RunUntil(0.05);
    // Written while the tween runs: y and z must survive the following steps, and x is passed back
    // unchanged.
    arrow.SetLocalScale({arrow.LocalScale().x, 2, 1});  // the y axis belongs to someone else
    RunUntil(0.1);
    EXPECT_TRUE(Near(arrow.LocalScale(), {0.99f, 2, 1}));
    RunUntil(0.2);
    // After 0.2 s at 40 a second it has turned 8 degrees, from 5 to -3.
    EXPECT_TRUE(SameAngles(button.EulerAngles(), {0, 0, -3}));
    EXPECT_TRUE(Near(arrow.LocalScale(), {0.98f, 2, 1})) << "0.02 at 0.1 a second: 0.2 s";
    RunUntil(0.3);
    EXPECT_TRUE(Near(arrow.LocalScale(), {0.99f, 2, 1})) << "and back";
    EXPECT_DOUBLE_EQ(wobbleEnded, 0.25) << "10 degrees at 40 a second";
}

// The order matters where two tweens write the same property, and for callbacks that fall in one
// frame.
TEST_F(Tweens, TweensStepInTheOrderTheyWereMade) {
    Transform& box = Make("box");
    MoveLocal(box, {1, 0, 0}, 1);
    // Same property and same end time as the tween above, so the final value shows which one wrote
    // last.
    MoveLocal(box, {2, 0, 0}, 1);
    RunUntil(1);
    EXPECT_TRUE(Near(box.LocalPosition(), {2, 0, 0})) << "the later tween writes last";

    std::vector<std::string> journal;
    double followerEnded = 0;
    // The names are not in alphabetical order, so the journal can only match by order of creation.
    for (const char* name : {"c", "a", "b"})
        Float(box, 0, 1, 1, [](float) {}).OnComplete([&journal, name, &box, &followerEnded, this] {
            journal.push_back(name);
            // The three tweens start at 1 s and end at 2 s, so the follower made then ends at 3 s.
            // Only the first callback makes one.
            if (journal.size() == 1)  // made in a callback: counts from this frame, moves from the next
                MoveLocal(box, {0, 5, 0}, 1).OnComplete([&] { followerEnded = engine.GetTime().GameTime(); });
        });
    RunUntil(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_DOUBLE_EQ(followerEnded, 3);
}

// A refused start gives back an inactive tween, while a refused setting leaves the tween as it was
// before the call.
TEST_F(Tweens, BadInputIsRefusedWithOneLogLineAndChangesNothing) {
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    struct Row {
        std::function<Tween(Transform&)> start;
        // The complete line; for a refused setting it names both the setting and the call that
        // made the tween.
        std::string line;
        bool runs;  // a refused setting leaves the tween running as it was
    };
    const std::vector<Row> rows = {
        {[&](Transform& t) {
             return MoveLocal(t, {1, 0, 0}, nan);
         },
         "tween: MoveLocal on \"box\" refused: the time nan is not a finite number of seconds from 0 to 1000000000",
         false},
        {[&](Transform& t) {
             return Move(t, {inf, 0, 0}, 1);
         },
         "tween: Move on \"box\" refused: the target (inf, 0, 0) is not finite", false},
        {[&](Transform& t) {
             return Scale(t, {2, 2, 2}, -1);
         },
         "tween: Scale on \"box\" refused: the time -1 is not a finite number of seconds from 0 to 1000000000", false},
        {[&](Transform& t) {
             // Color has a start value of its own, which is checked like the target and named
             // separately in the message.
             return Color(t, {nan, 0, 0, 1}, {1, 1, 1, 1}, 1, [](glm::vec4) {});
         },
         "tween: Color on \"box\" refused: the start value (nan, 0, 0, 1) is not finite", false},
        {[&](Transform& t) { return Float(t, 0, 1, 1, nullptr); },
         "tween: Float on \"box\" refused: a value tween needs a setter to call", false},
        {[&](Transform& t) {
             // The tween is already made when SetDelay refuses, so it runs on without a delay.
             return MoveLocal(t, {1, 0, 0}, 1).SetDelay(nan);
         },
         "tween: SetDelay on MoveLocal on \"box\" refused: the delay nan is not a finite number of seconds from 0 to "
         "1000000000",
         true},
        {[&](Transform& t) {
             // A time of 0 is allowed, so MoveLocal accepts it; only reading the same number as a
             // speed makes it invalid.
             return MoveLocal(t, {1, 0, 0}, 0).SetSpeedBased();
         },
         "tween: SetSpeedBased on MoveLocal on \"box\" refused: the speed 0 is not a finite number above 0", true},
        {[&](Transform& t) {
             return MoveLocal(t, {1, 0, 0}, 1).SetLoops(0);
         },
         "tween: SetLoops on MoveLocal on \"box\" refused: the loop count 0 is neither -1 (for ever) nor above 0",
         true},
        {[&](Transform& t) {
             // A count above 1 makes no sense without a way to loop, so the pair is refused as a
             // whole.
             return MoveLocal(t, {1, 0, 0}, 1).SetLoops(3, LoopType::None);
         },
         "tween: SetLoops on MoveLocal on \"box\" refused: a loop count of 3 needs a loop type (restart or ping-pong)",
         true},
    };
    for (const Row& row : rows) {
        // A new box for each row, because the tweens with a refused setting are still running on
        // theirs.
        Transform& box = Make("box");
        log.Clear();
        Tween tween = row.start(box);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{row.line});
        EXPECT_EQ(tween.IsActive(), row.runs) << row.line;
        // For the rows refused at the start this is called on an inactive handle, which has to be
        // harmless.
        tween.Kill();
        engine.DestroyImmediate(box.GetObject());
    }

    Transform& box = Make("box");
    Tween started = MoveLocal(box, {1, 0, 0}, 1);
    // One frame is enough for the tween to start, and from then on a delay can no longer be set.
    Frames(1);
    log.Clear();
    started.SetDelay(2);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                "tween: SetDelay on MoveLocal on \"box\" refused: the tween has already started"});
    // Had the delay of 2 s been taken, the box could not be at its target after 1 s.
    RunUntil(1);
    EXPECT_TRUE(Near(box.LocalPosition(), {1, 0, 0})) << "no delay was added";
}

// A plain TEST without the fixture, as the engine here must have no tween engine attached.
TEST(TweenEngine, AnEngineWithoutOneIsAClearError) {
    StepClock clock;
    Engine engine{clock};
    Transform& box = engine.CreateObject("box").GetTransform();
    try {
        // Expected to throw: a missing tween engine is a set-up mistake, so it is not merely
        // logged like bad input.
        MoveLocal(box, {1, 0, 0}, 1);
        FAIL() << "no error";
    } catch (const std::logic_error& error) {
        // The text is compared in full because it tells the caller what to create, and when.
        EXPECT_STREQ(
            error.what(),
            "tween: this engine has no tween engine; make a pm::tween::TweenEngine for it before starting tweens");
    }
}

}  // namespace
}  // namespace pm::tween::testing
