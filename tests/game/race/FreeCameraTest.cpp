// The replay's free camera: C takes it off from the race camera and back, the keys fly it where it
// looks, a mouse drag turns it, and it never moves the race camera.
#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/race/FreeCamera.h"

namespace pm::game {
namespace {

// A world with two cameras and no race. Members are built in the order they are declared, so the
// clock is there before the engine, and the engine and input before the UI that takes them.
struct FreeCameraWorld : ::testing::Test {
    StepClock clock;
    Engine engine{clock};
    Input input;
    ui::UiSystem ui{engine, input};
    Camera* race = nullptr;
    Camera* own = nullptr;
    FreeCamera* free = nullptr;

    FreeCameraWorld() {
        engine.BuildObjects([&] {
            Object& raceObject = engine.CreateObject("Race camera");
            raceObject.SetTag("MainCamera");
            // This pose and the field of view of 50 are what the first test looks for on the free
            // camera after C, while the free camera itself is given neither here.
            raceObject.GetTransform().SetPosition({10, 5, -20});
            raceObject.GetTransform().SetEulerAngles({15, 90, 0});
            race = &raceObject.AddComponent<Camera>();
            race->fieldOfView = 50;
            Object& o = engine.CreateObject("Free camera");
            free = &o.AddComponent<FreeCamera>();
            own = &o.AddComponent<Camera>();
            free->camera = own;
        });
    }
    ~FreeCameraWorld() override { engine.Shutdown(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Step();
            engine.Frame();
        }
    }
    // Press and release each get their own frame, so a second Tap of the same key arrives as a new
    // press and not as a key still held.
    void Tap(Key key) {
        ui.Injected().KeyDown(key);
        Frames(1);
        ui.Injected().KeyUp(key);
        Frames(1);
    }
    glm::vec3 Position() const { return free->GetObject().GetTransform().Position(); }
};

TEST_F(FreeCameraWorld, CTakesItOffFromTheRaceCameraAndBack) {
    Frames(1);
    EXPECT_FALSE(own->IsActiveAndEnabled()) << "the race camera alone draws at first";
    Tap(Key::C);
    ASSERT_TRUE(own->IsActiveAndEnabled());
    EXPECT_NEAR(glm::distance(Position(), glm::vec3(10, 5, -20)), 0, 1e-4f);
    EXPECT_NEAR(free->GetObject().GetTransform().EulerAngles().y, 90, 1e-2f);
    EXPECT_FLOAT_EQ(own->fieldOfView, 50);
    EXPECT_GT(own->depth, race->depth) << "it draws over the race camera";
    Tap(Key::C);
    EXPECT_FALSE(own->IsActiveAndEnabled());
    EXPECT_TRUE(race->IsActiveAndEnabled());
}

TEST_F(FreeCameraWorld, TheKeysFlyItWhereItLooksOnRealTimeAndTheRaceCameraStays) {
    Tap(Key::C);
    const glm::vec3 start = Position();
    engine.GetTime().SetTimeScale(0);  // a paused race: it flies all the same
    ui.Injected().KeyDown(Key::W);
    Frames(60);
    ui.Injected().KeyUp(Key::W);
    Frames(1);
    // Heading 90 looks along +X, pitched 15 degrees down: a second forward at 25 m/s.
    const glm::vec3 moved = Position() - start;
    EXPECT_NEAR(glm::length(moved), 25, 1.0f);
    // At 15 degrees down, 25 m splits into about 24.1 m along +X and 6.5 m of descent, so both
    // limits leave room while still ruling out level flight or a wrong heading.
    EXPECT_GT(moved.x, 20);
    EXPECT_LT(moved.y, -4);

    const glm::vec3 before = Position();
    ui.Injected().KeyDown(Key::E);
    ui.Injected().KeyDown(Key::LeftShift);
    // Thirty frames are half a second: 25 m/s times four for half a second gives the 50 m
    // expected.
    Frames(30);
    EXPECT_NEAR(Position().y - before.y, 50, 2.0f) << "E rises, four times as fast with Shift";
    EXPECT_NEAR(glm::distance(race->GetObject().GetTransform().Position(), glm::vec3(10, 5, -20)), 0, 1e-4f);
}

TEST_F(FreeCameraWorld, AMouseDragTurnsIt) {
    Tap(Key::C);
    ui.Injected().PointerDown({500, 300});
    Frames(1);
    ui.Injected().PointerMove({600, 300});  // 100 pixels right: 20 degrees
    Frames(1);
    // The race camera's heading of 90 plus 20 degrees, which is a fifth of a degree a pixel.
    EXPECT_NEAR(free->GetObject().GetTransform().EulerAngles().y, 110, 0.1f);
    ui.Injected().PointerUp({600, 300});
    Frames(1);
    // At that rate these 300 pixels would add 60 degrees and give 170 if the drag were still on.
    ui.Injected().PointerMove({900, 300});  // no button held: no turn
    Frames(1);
    EXPECT_NEAR(free->GetObject().GetTransform().EulerAngles().y, 110, 0.1f);
}

}  // namespace
}  // namespace pm::game
