// Tweens driven by argument tables: what each key sets, values and colours, completion with an owner,
// stopping, and tables refused with one log line.
#include "packages/tween/TweenTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/packages/tween/TweenFixture.h"

namespace pm::tween::testing {
namespace {

using TableTweens = TweenFixture;

// The rows run side by side, one child object per row on one clock, so a row shows its own key set
// while the others tween in the same frames.
TEST_F(TableTweens, EachKeySetsWhatTheTweenDoes) {
    Transform& parent = Make("parent");
    // The parent is moved but not turned. A child left at local zero therefore stands at world
    // (10, 2, 0), and the first row passes (5, 1.5, 0) halfway to (0, 1, 0).
    parent.SetLocalPosition({10, 2, 0});
    struct Row {
        const char* name;
        std::function<void(Transform&)> setUp;
        std::function<bool(Object&)> start;
        // Chooses the space that is compared, world or local, which has to match the space the
        // row's tween works in.
        std::function<glm::vec3(const Transform&)> read;
        // Pairs of a time in seconds and the value expected then, counted from the common start of
        // the rows.
        std::vector<std::pair<double, glm::vec3>> samples;
        // Picks SameAngles instead of Near for the comparison in the sampling loop.
        bool angles = false;
        // Null until the loop below makes the row's object.
        Transform* transform = nullptr;
    };
    const auto world = [](const Transform& t) { return t.Position(); };
    const auto local = [](const Transform& t) { return t.LocalPosition(); };
    const auto scale = [](const Transform& t) { return t.LocalScale(); };
    const auto localAngles = [](const Transform& t) { return t.LocalEulerAngles(); };
    const auto worldAngles = [](const Transform& t) { return t.EulerAngles(); };
    std::vector<Row> rows = {
        {"world position",
         nullptr,
         [](Object& o) {
             return MoveTo(o, {{"position", glm::vec3(0, 1, 0)}, {"time", 4}});
         },
         world,
         {{2, {5, 1.5f, 0}}, {4, {0, 1, 0}}}},
        {"local y only",
         [](Transform& t) {
             t.SetLocalPosition({3, 0, 0});
         },
         [](Object& o) {
             // Only y is given, so x must stay at the 3 set above while y climbs 0, 0.5, 1.
             return MoveTo(o, {{"y", 1}, {"islocal", true}, {"time", 4}});
         },
         local,
         {{2, {3, 0.5f, 0}}, {4, {3, 1, 0}}}},
        {"scale x and y after a delay",
         [](Transform& t) { t.SetLocalScale(glm::vec3(0)); },
         [](Object& o) {
             // The delay comes before the 0.5 s of movement, so 1.25 s is halfway. No z is given,
             // so z keeps the 0 from the set-up even at the end.
             return ScaleTo(o, {{"x", 1}, {"y", 1}, {"time", 0.5}, {"delay", 1}});
         },
         scale,
         {{1, {0, 0, 0}}, {1.25, {0.5f, 0.5f, 0}}, {2, {1, 1, 0}}}},
        {"restart twice",
         nullptr,
         [](Object& o) {
             // Without a time key a cycle takes 1 s here: 0.5 s and 1.5 s both read 1.5. The last
             // cycle ends on the target 2 and does not jump back to the start.
             return ScaleTo(o, {{"scale", glm::vec3(2)}, {"looptype", "restart"}, {"loops", 2}});
         },
         scale,
         {{0.5, glm::vec3(1.5f)}, {1.5, glm::vec3(1.5f)}, {2, glm::vec3(2)}, {3, glm::vec3(2)}}},
        {"ping-pong eased out",
         nullptr,
         [](Object& o) {
             // Ping-pong returns the way it came. At 0.25 s the sine ease stands at sin(45°) =
             // 0.7071, so y = 2 - 0.2 * 0.7071 = 1.858579, and 0.75 s gives the same value on the
             // way back.
             return MoveTo(o, {{"position", glm::vec3(10, 1.8f, 0)},
                               {"time", 0.5f},
                               {"easetype", "easeOutSine"},
                               {"looptype", "pingpong"}});
         },
         world,
         {{0.25, {10, 1.858579f, 0}}, {0.5, {10, 1.8f, 0}}, {0.75, {10, 1.858579f, 0}}, {1, {10, 2, 0}}}},
        {"local rotation the short way",
         [](Transform& t) {
             t.SetLocalEulerAngles({0, 350, 0});
         },
         [](Object& o) {
             // From 350 to 10 the short way is 20 degrees through 0, so halfway reads 0. Going
             // straight through the numbers would read 180 there.
             return RotateTo(o, {{"rotation", glm::vec3(0, 10, 0)}, {"islocal", true}, {"shortest", true}});
         },
         localAngles,
         {{0.5, {0, 0, 0}}, {1, {0, 10, 0}}},
         true},
        {"rotation z at a speed",
         [](Transform& t) {
             t.SetEulerAngles({0, 0, 5});
         },
         [](Object& o) {
             // The length follows from the distance: 5 to -5 is 10 degrees, at 20 a second 0.5 s
             // for one way, so the turn is back at 5 after 1 s.
             return RotateTo(o, {{"z", -5}, {"speed", 20}, {"looptype", "pingpong"}});
         },
         worldAngles,
         {{0.25, {0, 0, 0}}, {0.5, {0, 0, -5}}, {0.75, {0, 0, 0}}, {1, {0, 0, 5}}},
         true},
    };
    for (Row& row : rows) {
        row.transform = &Make(row.name);
        // Parenting comes before the set-up and the start. With false the child keeps its local
        // values, so it moves along with the parent to (10, 2, 0).
        row.transform->SetParent(&parent, false);
        // Rows without a set-up hold an empty function, and calling that would throw.
        if (row.setUp) row.setUp(*row.transform);
        // No frame runs inside this loop, so the tweens share one start time and the sample times
        // hold for the whole table.
        ASSERT_TRUE(row.start(row.transform->GetObject())) << row.name;
    }
    // The clock only runs forwards, so the rows' sample times are merged into one ascending list
    // and visited once.
    std::vector<double> times;
    for (const Row& row : rows)
        for (const auto& sample : row.samples) times.push_back(sample.first);
    std::sort(times.begin(), times.end());
    // unique drops only neighbouring duplicates, which is why the sort has to come first.
    times.erase(std::unique(times.begin(), times.end()), times.end());
    for (double time : times) {
        RunUntil(time);
        // Rows with no sample at this time are skipped. Comparing doubles exactly works because
        // the times were copied from these same samples.
        for (const Row& row : rows)
            for (const auto& [at, expected] : row.samples)
                if (at == time) {
                    const glm::vec3 actual = row.read(*row.transform);
                    EXPECT_TRUE(row.angles ? SameAngles(actual, expected) : Near(actual, expected))
                        << row.name << " at " << time;
                }
    }
    // The tables above are valid, so not one of them may leave an error line.
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(TableTweens, ValuesAndColoursReachTheirSetterOnTheirClock) {
    Object& owner = engine.CreateObject("owner");
    // -1 lies outside what the tweens can deliver, so a setter that is never called shows up in
    // the checks.
    float value = -1;
    glm::vec4 colour(-1);
    ASSERT_TRUE(ValueTo(owner, {{"from", 0}, {"to", 10}, {"time", 2}, {"onupdate", [&](float v) { value = v; }}}));
    // Same length as the tween above but on real time, so the two part only when the time scale
    // changes.
    ASSERT_TRUE(ValueTo(owner, {{"from", glm::vec4(1, 1, 1, 0)},
                                {"to", glm::vec4(0, 0, 1, 1)},
                                {"time", 2},
                                {"ignoretimescale", true},
                                {"onupdate", [&](glm::vec4 c) { colour = c; }}}));
    RunUntil(1);
    EXPECT_FLOAT_EQ(value, 5);
    // Halfway from (1, 1, 1, 0) to (0, 0, 1, 1). Near is given the three colour parts, so alpha is
    // compared separately.
    EXPECT_TRUE(Near(glm::vec3(colour), {0.5f, 0.5f, 1}) && colour.w == 0.5f);
    // Both tweens are half done here; from now on only real time advances.
    engine.GetTime().SetTimeScale(0);
    RunUntil(2);
    EXPECT_FLOAT_EQ(value, 5) << "game time stands still";
    EXPECT_EQ(colour, glm::vec4(0, 0, 1, 1)) << "real time goes on";
}

TEST_F(TableTweens, OnCompleteRunsOnceWhileItsObjectAndOwnerLive) {
    // Labels pop up (1 s to 1.5 s), hold, and shrink away (7.5 s to 8 s); then a controller hears of it.
    Object& controller = engine.CreateObject("controller");
    // Stands as the owner of the shrink callbacks, apart from the labels that are being scaled.
    Behaviour& controllerBehaviour = controller.AddComponent<Behaviour>();
    std::vector<Transform*> labels = {&Make("label 1"), &Make("label 2")};
    int popped = 0, shrunk = 0;
    for (Transform* label : labels) {
        // The tables give x and y only, so z stays at this 0 through both movements.
        label->SetLocalScale(glm::vec3(0));
        // The callback takes label by value, because the loop variable is gone when the callback
        // runs at 1.5 s. The counters are taken by reference and outlive the tweens.
        ASSERT_TRUE(ScaleTo(
            label->GetObject(),
            {{"x", 1}, {"y", 1}, {"time", 0.5}, {"delay", 1}, {"oncomplete", [&, label] {
                                                                   ++popped;
                                                                   // Started from inside a completion at 1.5 s, so its
                                                                   // delay of 6 s ends at 7.5 s and the shrinking at 8
                                                                   // s.
                                                                   ScaleTo(label->GetObject(),
                                                                           {{"x", 0},
                                                                            {"y", 0},
                                                                            {"time", 0.5},
                                                                            {"delay", 6},
                                                                            {"oncomplete", [&] { ++shrunk; }},
                                                                            {"oncompleteowner", &controllerBehaviour}});
                                                               }}}));
    }
    RunUntil(1.5);
    EXPECT_EQ(popped, 2);
    EXPECT_TRUE(Near(labels[0]->LocalScale(), {1, 1, 0}));
    // The delay has just run out: the label must still be at full size.
    RunUntil(7.5);
    EXPECT_TRUE(Near(labels[1]->LocalScale(), {1, 1, 0}));
    RunUntil(8);
    EXPECT_EQ(shrunk, 2);
    // Still 2: starting a second tween from the callback did not make the first one complete
    // again.
    EXPECT_EQ(popped, 2);
    EXPECT_TRUE(Near(labels[1]->LocalScale(), {0, 0, 0}));

    // Once the owner is gone, its call is not made; the tween itself still runs.
    ASSERT_TRUE(ScaleTo(labels[0]->GetObject(),
                        {{"x", 1}, {"oncomplete", [&] { ++shrunk; }}, {"oncompleteowner", &controllerBehaviour}}));
    // Destroying the object takes the behaviour named as owner with it, while the label and its
    // tween stay.
    engine.Destroy(controller);
    RunUntil(10);
    // The count of 2 comes from the earlier shrink callbacks; the new tween adds none although it
    // reaches its target.
    EXPECT_EQ(shrunk, 2);
    EXPECT_TRUE(Near(labels[0]->LocalScale(), {1, 0, 0}));
}

// Stopping goes by object, so it must also reach a tween that was started through one of the
// object's components.
TEST_F(TableTweens, StopEndsEveryTweenOfTheObjectWithoutItsCallbacks) {
    Object& stopped = engine.CreateObject("stopped");
    Behaviour& component = stopped.AddComponent<Behaviour>();
    Object& other = engine.CreateObject("other");
    int calls = 0;
    float value = 0;
    MoveTo(stopped, {{"x", 1}, {"oncomplete", [&] { ++calls; }}});
    // Started on the component, not on the object; Stop(stopped) below has to find it all the
    // same.
    ValueTo(component,
            {{"from", 0}, {"to", 1}, {"onupdate", [&](float v) { value = v; }}, {"oncomplete", [&] { ++calls; }}});
    MoveTo(other, {{"x", 1}});
    RunUntil(0.5);
    // Both tweens are halfway. Stopping leaves the values as they are: no jump to the target, no
    // return to the start.
    Stop(stopped);
    // Well past the natural end of the tweens, so a completion that was merely put off would be
    // counted.
    RunUntil(2);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FLOAT_EQ(stopped.GetTransform().Position().x, 0.5f);
    // The tween of the other object runs on to its target.
    EXPECT_FLOAT_EQ(other.GetTransform().Position().x, 1);
}

TEST_F(TableTweens, ABadTableIsRefusedWithOneLogLineAndStartsNothing) {
    const double nan = std::nan("");
    const glm::vec3 up(0, 1, 0);
    // The object's name is part of the line, so the objects made in the loop below must be called
    // "box".
    const std::string prefix = "tween: MoveTo on \"box\" refused: ";
    // A call that must return false, and the complete text of the one line it must log.
    struct Row {
        std::function<bool(Object&)> start;
        std::string line;
    };
    const std::vector<Row> rows = {
        {[&](Object& o) {
             return MoveTo(o, {{"positon", up}});
         },
         prefix + "unknown key \"positon\"; its keys are position, x, y, z, islocal, time, speed, delay, easetype, "
                  "looptype, loops, ignoretimescale, oncomplete, oncompleteowner"},
        {[&](Object& o) {
             // The key is known to MoveTo but not to ScaleTo, so the list of keys in the message
             // differs by function.
             return ScaleTo(o, {{"scale", up}, {"islocal", true}});
         },
         "tween: ScaleTo on \"box\" refused: unknown key \"islocal\"; its keys are scale, x, y, z, time, speed, delay, "
         "easetype, looptype, loops, ignoretimescale, oncomplete, oncompleteowner"},
        {[&](Object& o) {
             return MoveTo(o, {{"position", 1}});
         },
         prefix + "\"position\" must be a vector, not a number"},
        {[&](Object& o) {
             return MoveTo(o, {{"position", up}, {"time", "slow"}});
         },
         prefix + "\"time\" must be a number, not a name"},
        {[&](Object& o) {
             return MoveTo(o, {{"position", up}, {"time", 1}, {"time", 2}});
         },
         prefix + "\"time\" is given twice"},
        {[&](Object& o) {
             return MoveTo(o, {{"position", up}, {"time", 1}, {"speed", 2}});
         },
         prefix + "give \"time\" or \"speed\", not both"},
        {[&](Object& o) {
             // The expected text takes the names from EaseNames(), so a new ease does not break
             // this row.
             return MoveTo(o, {{"position", up}, {"easetype", "easeOutSin"}});
         },
         prefix + "unknown ease \"easeOutSin\"; eases are " + std::string(EaseNames())},
        {[&](Object& o) {
             return MoveTo(o, {{"position", up}, {"looptype", "loop"}});
         },
         prefix + "unknown loop type \"loop\"; loop types are none, restart, pingpong"},
        {[&](Object& o) {
             return MoveTo(o, {{"position", up}, {"looptype", "restart"}, {"loops", 1.5}});
         },
         prefix + "\"loops\" must be a whole number, not 1.5"},
        {[&](Object& o) {
             // Without a looptype there is no looping, so a count above 1 contradicts the table
             // and is refused rather than ignored.
             return MoveTo(o, {{"position", up}, {"loops", 3}});
         },
         prefix + "a loop count of 3 needs a loop type (restart or ping-pong)"},
        {[&](Object& o) {
             return MoveTo(o, {{"position", up}, {"time", nan}});
         },
         prefix + "the time nan is not a finite number of seconds from 0 to 1000000000"},
        {[&](Object& o) {
             // Only x is given; the message prints the axes that were left out as 0.
             return MoveTo(o, {{"x", nan}});
         },
         prefix + "the target (nan, 0, 0) is not finite"},
        {[&](Object& o) {
             return MoveTo(o, {{"position", up}, {"delay", -1}});
         },
         prefix + "the delay -1 is not a finite number of seconds from 0 to 1000000000"},
        {[&](Object& o) {
             // The time is distance over speed, so a speed of 0 would give no finite time.
             return MoveTo(o, {{"position", up}, {"speed", 0}});
         },
         prefix + "the speed 0 is not a finite number above 0"},
        {[&](Object& o) {
             return MoveTo(o, {{"time", 1}});
         },
         prefix + "no target: give \"position\" or any of \"x\", \"y\", \"z\""},
        {[&](Object& o) {
             return MoveTo(o, {{"position", up}, {"x", 1}});
         },
         prefix + "give \"position\" or any of \"x\", \"y\", \"z\", not both"},
        {[&](Object& o) {
             // The cast gives the null a pointer type, so the entry is read as an owner that
             // happens to be null.
             return MoveTo(o, {{"position", up}, {"oncompleteowner", static_cast<const Handled*>(nullptr)}});
         },
         prefix + "\"oncompleteowner\" is null"},
        {[&](Object& o) {
             return ValueTo(o, {{"from", 0}, {"to", 1}});
         },
         "tween: ValueTo on \"box\" refused: a value tween needs \"from\", \"to\" and \"onupdate\""},
        {[&](Object& o) {
             // The numbers in from and to make this a float tween, so a setter that takes a colour
             // does not fit.
             return ValueTo(o, {{"from", 0}, {"to", 1}, {"onupdate", [](glm::vec4) {}}});
         },
         "tween: ValueTo on \"box\" refused: \"onupdate\" must be a function of a float, not a function of a colour"},
    };
    for (const Row& row : rows) {
        Object& box = engine.CreateObject("box");
        // Cleared before each row, so that the comparison below proves exactly one line per
        // refusal.
        log.Clear();
        EXPECT_FALSE(row.start(box)) << row.line;
        EXPECT_EQ(log.Errors(), std::vector<std::string>{row.line});
        // A refused table must not leave a half-made tween behind.
        EXPECT_EQ(tweens.Count(), 0u) << row.line;
        engine.DestroyImmediate(box);
    }
}

}  // namespace
}  // namespace pm::tween::testing
