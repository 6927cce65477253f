// Props moved each frame: scrolling, circling a target, scrolling textures, bars facing the camera.
#include <functional>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "game/effects/BillboardBar.h"
#include "game/effects/Look_At.h"
#include "game/effects/Look_AtEffect.h"
#include "game/effects/Look_AtForward.h"
#include "game/effects/RepeatTexture.h"
#include "game/effects/ScrollScript.h"
#include "tests/game/effects/EffectsWorld.h"

namespace pm::game::testing {
namespace {

using Movers = EffectsWorld;

// Runs props that move or turn every frame and compares where they end up with plain speed times
// time. ScrollScript, the Look_At props and BillboardBar run on the fixture's engine, while
// RepeatTexture gets a new engine for each case because its offset grows with total game time. The
// Billboard fixture builds a camera and a bar separately, so that its tests can choose the
// camera's tag and replace it later. In this first test the default scroll covers 3 * 2 = 6 units,
// then changed fields take effect in mid-run.
TEST_F(Movers, ScrollScriptMovesThreeUnitsASecondTowardItsOwnMinusXByDefault) {
    Object* cloud = nullptr;
    Build([&] {
        cloud = &Make("Cloud");
        cloud->GetTransform().SetLocalEulerAngles({0, 90, 0});  // its own -x is the world's +z
        cloud->AddComponent<ScrollScript>();
    });
    RunUntil(2);
    EXPECT_TRUE(Near(cloud->GetTransform().Position(), {0, 0, 6}, 1e-3f));

    auto& scroll = *cloud->GetComponent<ScrollScript>();
    scroll.speed = {2, 4};
    // Speed and direction multiply per axis: x is 2 * 0 and y is 4 * 0.5 = 2 units a second, so
    // the next second lifts the cloud by 2 and leaves its z at 6.
    scroll.direction = {0, 0.5f};
    RunUntil(3);
    EXPECT_TRUE(Near(cloud->GetTransform().Position(), {0, 2, 6}, 1e-3f));
}

// Each prop starts 10 units from its target and is checked after each of three seconds. The
// circling ones must keep that distance, while the other loses 3 units a second, down to 1. It
// never reaches the target in that time, so the direction to it can still be normalized.
TEST_F(Movers, TheLookAtPropsKeepFacingTheirTargetAsTheyCircleOrCloseIn) {
    struct Case {
        const char* name;
        std::function<void(Object&, Transform&)> attach;
        bool circles;  // otherwise it closes in at 3 units a second
    };
    const Case cases[] = {
        {"Look_At", [](Object& o, Transform& t) { o.AddComponent<Look_At>().mainTarget = &t; }, true},
        {"Look_AtEffect",
         [](Object& o, Transform& t) {
             auto& look = o.AddComponent<Look_AtEffect>();
             look.mainTarget = &t;
             look.rightSpeed = 3;
         },
         true},
        {"Look_AtForward", [](Object& o, Transform& t) { o.AddComponent<Look_AtForward>().mainTarget = &t; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* prop = nullptr;
        Object* target = nullptr;
        Build([&] {
            target = &Make("Target");
            target->GetTransform().SetPosition({0, 1, 0});
            prop = &Make("Drone");
            prop->GetTransform().SetPosition({0, 1, -10});
            c.attach(*prop, target->GetTransform());
        });
        for (int second = 1; second <= 3; ++second) {
            RunUntil(Now() + 1);
            const Transform& t = prop->GetTransform();
            const glm::vec3 toTarget = target->GetTransform().Position() - t.Position();
            // At 3 units a second a frame's sideways step is 0.05, which lengthens a radius of 10
            // by about 0.000125; 180 frames add up to some 0.02, inside the 0.05 allowed below.
            EXPECT_GT(glm::dot(glm::normalize(toTarget), t.Forward()), 0.9999f) << second;
            // Moving along a tangent each frame drifts the circle outward a little.
            EXPECT_NEAR(glm::length(toTarget), c.circles ? 10 : 10 - 3 * second, c.circles ? 0.05 : 1e-3) << second;
        }
        // Distance and facing would also hold for a prop that never moved. Nine units along a
        // circle of radius 10 are 0.9 radians, which puts x near 7.8.
        if (c.circles) EXPECT_GT(std::abs(prop->GetTransform().Position().x), 5);
        engine.DestroyImmediate(*prop);
        engine.DestroyImmediate(*target);
    }
}

TEST_F(Movers, ALookAtPropWithoutATargetStaysAndSaysSoOnce) {
    Object* drone = nullptr;
    Build([&] {
        drone = &Make("Drone");
        drone->AddComponent<Look_At>();
    });
    RunUntil(1);
    EXPECT_TRUE(Near(drone->GetTransform().Position(), {0, 0, 0}));
    // Comparing the whole list, after a second of frames, proves that the message is logged once
    // and not every frame.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Look_At on \"Drone\" has no mainTarget to face; it stays where it is"});
}

TEST_F(Movers, RepeatTextureScrollsTheMainTextureWithGameTime) {
    struct Case {
        int movement;
        glm::vec2 offsetAfterTenSeconds;
        bool ownMaterial;  // the renderer got its own copy to scroll
    };
    // Movement 0 scrolls u, 1 scrolls v and 2 both; 3 scrolls neither and leaves the renderer on
    // the shared material.
    const Case cases[] = {{0, {5, 0}, true}, {1, {0, 5}, true}, {2, {5, 5}, true}, {3, {0, 0}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movement);
        StepClock fresh;  // game time counts from the app's start
        // On the fixture's engine the second case would start with the first one's ten seconds
        // already in its offset.
        Engine e(fresh);
        auto shared = std::make_shared<Material>();
        MeshRenderer* road = nullptr;
        RepeatTexture* repeat = nullptr;
        e.BuildObjects([&] {
            Object& o = e.CreateObject("Banner");
            road = &o.AddComponent<MeshRenderer>(Meshes::Plane(), shared);
            repeat = &o.AddComponent<RepeatTexture>();
            repeat->movement = c.movement;
            repeat->scrollSpeed = 0.5f;
        });
        // 600 frames of 1/60 s make ten seconds, and 10 * 0.5 gives an offset of 5, which is not
        // wrapped into 0 to 1.
        for (int i = 0; i < 600; ++i) {
            fresh.Step();
            e.Frame();
        }
        // The counter advances even for movement 3, where the texture does not follow it.
        EXPECT_FLOAT_EQ(repeat->offset, 5);
        EXPECT_EQ(road->SharedMaterial()->MainTextureOffset(), c.offsetAfterTenSeconds);
        EXPECT_EQ(road->SharedMaterial() != shared, c.ownMaterial);
        // The shared material stays untouched, so other renderers using it would not scroll along.
        EXPECT_EQ(shared->MainTextureOffset(), glm::vec2(0));

        // Game time stands still while the time scale is 0, and so does the texture.
        e.GetTime().SetTimeScale(0);
        fresh.Step();
        e.Frame();
        // Read after one frame at scale 0, so that the comparison starts once the new scale is in
        // force; the last check below allows at most one frame's worth of extra scrolling, 0.5 /
        // 60.
        const float stopped = repeat->offset;
        for (int i = 0; i < 120; ++i) {
            fresh.Step();
            e.Frame();
        }
        EXPECT_FLOAT_EQ(repeat->offset, stopped);
        EXPECT_LE(stopped, 5.0f + 0.5f / 60);
        // The fixture's destructor shuts down only its own engine, so this one is shut down here.
        e.Shutdown();
    }
}

struct Billboard : EffectsWorld {
    Camera* camera = nullptr;
    Object* bar = nullptr;
    ui::Canvas* canvas = nullptr;

    // The tag decides whether the bar can find the camera. Each call overwrites `camera`, so a
    // test that still needs the earlier one must keep its own pointer.
    void MakeCamera(const char* tag) {
        Build([&] {
            Object& cam = Make("Main Camera");
            cam.SetTag(tag);
            cam.GetTransform().SetPosition({3, 4, -8});
            // Tilted on all three axes, so that a bar copying only part of the camera's turn fails
            // the facing check.
            cam.GetTransform().SetEulerAngles({20, -15, 5});
            camera = &cam.AddComponent<Camera>();
        });
    }
    void MakeBar() {
        Build([&] {
            bar = &Make("Name bar");
            bar->GetTransform().SetPosition({0, 1.5f, 0});
            canvas = &bar->AddComponent<ui::Canvas>();
            canvas->mode = ui::CanvasMode::WorldSpace;
            bar->AddComponent<ui::RectTransform>().Size({1.2f, 0.2f});
            bar->AddComponent<BillboardBar>();
        });
    }
    // Forward alone would miss a roll about the viewing axis, so up is compared as well.
    bool FacesAsTheCameraLooks() const {
        const Transform& t = bar->GetTransform();
        const Transform& eye = camera->GetTransform();
        return glm::dot(t.Forward(), eye.Forward()) > 0.9999f && glm::dot(t.Up(), eye.Up()) > 0.9999f;
    }
};

TEST_F(Billboard, FindsTheMainCameraInItsFirstFrameAndFacesItsWayFromTheNext) {
    MakeCamera("MainCamera");
    MakeBar();
    Frames(1);
    auto& billboard = *bar->GetComponent<BillboardBar>();
    EXPECT_EQ(billboard.m_Camera.Get(), camera);
    ASSERT_TRUE(canvas->worldCamera);
    EXPECT_EQ(canvas->worldCamera({1920, 1080}), camera->ViewProjection());
    // The frame that finds the camera does not turn the bar yet; that begins one frame later. Once
    // the camera is held, a turn of it is followed within a single frame, as the last check shows.
    EXPECT_FALSE(FacesAsTheCameraLooks());
    Frames(1);
    EXPECT_TRUE(FacesAsTheCameraLooks());

    camera->GetTransform().SetEulerAngles({-10, 60, 0});
    Frames(1);
    EXPECT_TRUE(FacesAsTheCameraLooks());
}

TEST_F(Billboard, TriesEachFrameUntilThereIsAMainCamera) {
    MakeCamera("Untagged");
    MakeBar();
    Frames(3);
    auto& billboard = *bar->GetComponent<BillboardBar>();
    EXPECT_FALSE(billboard.m_Camera);
    EXPECT_FALSE(canvas->worldCamera);
    camera->GetObject().SetTag("MainCamera");
    // One frame to find the newly tagged camera and one to face its way.
    Frames(2);
    EXPECT_EQ(billboard.m_Camera.Get(), camera);
    EXPECT_TRUE(FacesAsTheCameraLooks());

    // A camera whose object is hidden is given up for the main camera there is.
    Camera* first = camera;
    // The hidden camera keeps its MainCamera tag, so the bar must pass over it because it is
    // inactive and take the second one, again within two frames.
    first->GetObject().SetActive(false);
    MakeCamera("MainCamera");
    Frames(2);
    EXPECT_EQ(billboard.m_Camera.Get(), camera);
    EXPECT_EQ(canvas->worldCamera({1920, 1080}), camera->ViewProjection());
    EXPECT_TRUE(FacesAsTheCameraLooks());
}

}  // namespace
}  // namespace pm::game::testing
