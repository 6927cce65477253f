// The looping tweens of arrows, buttons and badges: each property sampled over its loops.
#include <functional>
#include <string>
#include <vector>

#include "game/effects/ArrowEffect.h"
#include "game/effects/ButtonEffect.h"
#include "game/effects/DownArrowEffect.h"
#include "game/effects/LeftArrowEffect.h"
#include "game/effects/LoopRotate.h"
#include "game/effects/Rotation.h"
#include "game/effects/ScaleBtnEffect.h"
#include "tests/game/effects/EffectsWorld.h"

namespace pm::game::testing {
namespace {

using LoopingTweens = EffectsWorld;

// Samples looping tweens at chosen times and compares position, scale or turn with values worked
// out by hand from each curve. The first test runs a table: each row attaches one effect to a
// fresh object, names the property to read and lists its samples, whose times count from the
// moment the object was built. The other two cover LoopRotate, whose axis and direction come from
// a number, and which stays still for an unknown number or a missing speed. All tests share the
// fixture's one clock, which runs on from row to row.
struct Sample {
    double seconds;
    glm::vec3 expected;
};

enum class Read { Position, Scale, Turn };

struct Row {
    const char* name;
    std::function<void(Object&)> attach;
    Read read;
    std::vector<Sample> samples;  // the first at 0 s: before any frame
};

TEST_F(LoopingTweens, EachMovesAsItsCurveAndLoopSay) {
    const glm::vec3 at{1, 2, 3};
    // Ease out sine is sin(t * 90 degrees), so at t = 0.5 it gives sin 45 degrees.
    const float s = 0.70710678f;      // ease out sine half way
    // The springy curve overshoots: at t = 0.5 it is 1 + 2^-5 * 0.5 = 1.015625, so a scale heading
    // for 1.1 already stands at about 1.1016.
    const float elastic = 1.015625f;  // ease out elastic half way
    // Times past the first leg tell the loop kinds apart. ButtonEffect covers 10 degrees at 45 a
    // second, about 0.222 s a leg, so at 0.4 s it has come back 8 degrees from -5 to 3. Rotation's
    // sample at 1.0 s is -270 again, where a there-and-back loop would show -810, a different
    // turn.
    const std::vector<Row> rows = {
        {"ArrowEffect: scale x to 0.98 at 0.1 a second, there and back",
         [](Object& o) { o.AddComponent<ArrowEffect>(); },
         Read::Scale,
         {{0, {1, 1, 1}}, {0.1, {0.99f, 1, 1}}, {0.2, {0.98f, 1, 1}}, {0.3, {0.99f, 1, 1}}, {0.4, {1, 1, 1}},
          {0.5, {0.99f, 1, 1}}}},
        {"DownArrowEffect: 0.2 down onto z = 0 over 0.5 s, easing out, there and back",
         [](Object& o) { o.AddComponent<DownArrowEffect>(); },
         Read::Position,
         {{0, at}, {0.25, {1, 2 - 0.2f * s, 3 - 3 * s}}, {0.5, {1, 1.8f, 0}}, {0.75, {1, 2 - 0.2f * s, 3 - 3 * s}},
          {1.0, at}, {1.5, {1, 1.8f, 0}}}},
        {"LeftArrowEffect: 0.2 to the right onto z = 0 over 0.5 s, easing out, there and back",
         [](Object& o) { o.AddComponent<LeftArrowEffect>(); },
         Read::Position,
         {{0, at}, {0.25, {1 + 0.2f * s, 2, 3 - 3 * s}}, {0.5, {1.2f, 2, 0}}, {1.0, at}, {1.25, {1 + 0.2f * s, 2, 3 - 3 * s}}}},
        {"ScaleBtnEffect: x and y to 1.1 over 0.5 s, springy, there and back; z kept",
         [](Object& o) {
             // A z unlike x and y shows that the effect leaves it alone; it is set first so that
             // the effect starts from it.
             o.GetTransform().SetLocalScale({1, 1, 0.7f});
             o.AddComponent<ScaleBtnEffect>();
         },
         Read::Scale,
         {{0, {1, 1, 0.7f}}, {0.25, {1 + 0.1f * elastic, 1 + 0.1f * elastic, 0.7f}}, {0.5, {1.1f, 1.1f, 0.7f}},
          {0.75, {1 + 0.1f * elastic, 1 + 0.1f * elastic, 0.7f}}, {1.0, {1, 1, 0.7f}}, {1.5, {1.1f, 1.1f, 0.7f}}}},
        {"ButtonEffect: tilted to +5 at once, then to -5 and back at 45 degrees a second",
         [](Object& o) { o.AddComponent<ButtonEffect>(); },
         Read::Turn,
         {{0, {0, 0, 5}}, {0.2, {0, 0, -4}}, {0.4, {0, 0, 3}}, {0.5, {0, 0, 2.5f}}, {0.6, {0, 0, -2}}}},
        {"Rotation: tilted 5 degrees at once, then three turns about y every 0.8 s, from the start again",
         [](Object& o) { o.AddComponent<Rotation>(); },
         Read::Turn,
         {{0, {0, 0, 5}}, {0.2, {0, -270, 5}}, {0.4, {0, -540, 5}}, {0.6, {0, -810, 5}}, {0.8, {0, 0, 5}},
          {1.0, {0, -270, 5}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Object* object = nullptr;
        // The effect's hooks run when Build returns, after the position is set, so the tween
        // starts from `at`.
        Build([&] {
            object = &Make("Effect");
            object->GetTransform().SetPosition(at);
            row.attach(*object);
        });
        // Earlier rows have already used up game time, and RunUntil takes absolute times, so each
        // sample is offset by this row's start.
        const double start = Now();
        for (const Sample& sample : row.samples) {
            SCOPED_TRACE(sample.seconds);
            RunUntil(start + sample.seconds);
            const Transform& t = object->GetTransform();
            if (row.read == Read::Position) EXPECT_TRUE(Near(t.Position(), sample.expected));
            if (row.read == Read::Scale) EXPECT_TRUE(Near(t.LocalScale(), sample.expected));
            if (row.read == Read::Turn) EXPECT_TRUE(SameTurn(t.Rotation(), sample.expected, 0.1f));
        }
        engine.DestroyImmediate(*object);
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(LoopingTweens, LoopRotateSpinsAboutTheAxisItsMovementPicksAndOtherMovementsStayStill) {
    struct Case {
        int movement;
        glm::vec3 afterOneSecond;  // at 90 degrees a second
    };
    // Movements 0 to 2 turn backward about x, y and z, and 3 to 5 forward about the same axes; 6
    // and -1 lie just outside the range.
    const Case cases[] = {{0, {-90, 0, 0}}, {1, {0, -90, 0}}, {2, {0, 0, -90}}, {3, {90, 0, 0}},
                          {4, {0, 90, 0}},  {5, {0, 0, 90}},  {6, {0, 0, 0}},   {-1, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movement);
        Object* parent = nullptr;
        Object* object = nullptr;
        Build([&] {
            // A turned parent: the spin is of the local rotation.
            parent = &Make("Badge holder");
            parent->GetTransform().SetLocalEulerAngles({0, 40, 0});
            object = &Make("Badge", parent);
            auto& spin = object->AddComponent<LoopRotate>();
            spin.movement = c.movement;
            spin.speed = 90;
        });
        const bool spins = c.movement >= 0 && c.movement <= 5;
        // Counted before any frame runs: the tween is started by the hooks, and an unknown
        // movement starts none.
        EXPECT_EQ(tweens.Count(), spins ? 1u : 0u);
        const double start = Now();
        RunUntil(start + 1);
        EXPECT_TRUE(SameTurn(object->GetTransform().LocalRotation(), c.afterOneSecond));
        RunUntil(start + 2);
        // At 180 degrees both directions give the same turn, so only the check at one second tells
        // them apart; this one shows that the spin goes on.
        EXPECT_TRUE(SameTurn(object->GetTransform().LocalRotation(), c.afterOneSecond * 2.0f));
        engine.DestroyImmediate(*parent);
        // The next case expects an exact tween count, so this badge's tween must be gone before
        // it; the frame gives the tween engine a turn after the destruction.
        Frames(1);
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(LoopingTweens, LoopRotateWithoutASpeedIsRefusedByTheTweensAndStaysStill) {
    Object* object = nullptr;
    Build([&] {
        object = &Make("Badge");
        // The speed is left at its default, which the tween engine reports as 0; the movement
        // itself is a valid one.
        object->AddComponent<LoopRotate>().movement = 2;
    });
    RunUntil(1);
    EXPECT_TRUE(SameTurn(object->GetTransform().LocalRotation(), {0, 0, 0}));
    EXPECT_TRUE(log.Contains("tween: RotateTo on \"Badge\" refused: the speed 0 is not a finite number above 0"));
}

}  // namespace
}  // namespace pm::game::testing
