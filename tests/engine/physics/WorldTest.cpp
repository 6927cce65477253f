/*
 * Runs the physics system inside small engines and checks the world through checksums, transforms,
 * debug lines and step counts. Some tests call the world's step directly, which leaves frame
 * timing out of the result, while others advance a clock and then run a frame, so that the engine
 * decides how many steps fall in it. The tests that need their own clock rate or scene table build
 * a separate engine, and the debug drawing test uses the fixture's.
 */
#include <cmath>

#include "engine/platform/Settings.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/SettingsDocs.h"

namespace pm::testing {
namespace {

using WorldTest = PhysicsFixture;

// A small pile of bodies pushed by a per-step input: the same commands give the same world.
uint64_t RunPile(float push, int steps) {
    StepClock clock;
    Engine engine(clock);
    PhysicsSystem physics(engine);
    Object& ground = engine.CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>(glm::vec3(50, 1, 50));
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 6; ++i) {
        Object& o = engine.CreateObject("Body " + std::to_string(i));
        // Shapes alternate and the offsets repeat every two bodies in x and every three in z, so
        // the pile is uneven: body 5 starts at (0.3, 6.0, 0.4). The 1.1 spacing leaves a gap
        // between spheres of diameter 1 and their neighbours' centres.
        o.GetTransform().SetPosition({0.3f * (i % 2), 0.5f + 1.1f * i, 0.2f * (i % 3)});
        if (i % 2)
            o.AddComponent<BoxCollider>();
        else
            o.AddComponent<SphereCollider>(0.5f);
        bodies.push_back(&o.AddComponent<Rigidbody>());
    }
    PhysicsWorld& world = physics.ActiveWorld();
    for (int s = 0; s < steps; ++s) {
        // The push goes round the bodies: 600 steps give each of the six 100 pushes, and a 601st
        // would go to body 0.
        bodies[static_cast<size_t>(s % 6)]->AddForce({push, 0, push * 0.5f});
        world.Step(1.0f / 120);
        world.DispatchContacts();
    }
    return world.Checksum();
}

TEST_F(WorldTest, SameCommandsInAFreshWorldGiveTheSameChecksumAndOthersAnother) {
    // This run is the baseline. One more unit of force or one more step must already change the
    // checksum, so it can't be a value that ignores small differences.
    const uint64_t first = RunPile(40, 600);
    EXPECT_EQ(RunPile(40, 600), first);
    EXPECT_NE(RunPile(41, 600), first);
    EXPECT_NE(RunPile(40, 601), first);
}

TEST_F(WorldTest, DrawingShowsThePoseBetweenStepsAndGameCodeOnlyTheStepsPose) {
    // Frames of 1/50 s against steps of 1/120 s: drawing falls between steps.
    StepClock slowClock(50);
    // A frame lasts 0.02 s, or 2.4 steps, so twelve frames cover 28.8 steps and most frames end
    // part of the way through one.
    Engine slowEngine(slowClock);
    PhysicsSystem slowPhysics(slowEngine);
    // Without gravity the motion is along x alone, and each step adds 12 / 120 = 0.1 m.
    slowPhysics.ActiveWorld().SetGravity({0, 0, 0});
    Object& box = slowEngine.CreateObject("Box");
    box.AddComponent<BoxCollider>();
    box.AddComponent<Rigidbody>().SetVelocity({12, 0, 0});  // 0.1 m a step
    struct Watch : Behaviour {
        std::vector<float> seen;
        void Update() override { seen.push_back(GetTransform().Position().x); }
    };
    auto& watch = box.AddComponent<Watch>();
    std::vector<float> drawn;
    // Reads the same transform as Watch does, but in the render phase, so entry i of both lists
    // belongs to the same frame.
    slowEngine.AddSystem(FramePhase::Render, [&] { drawn.push_back(box.GetTransform().Position().x); });
    for (int i = 0; i < 12; ++i) {
        slowClock.Step();
        slowEngine.Frame();
    }
    ASSERT_EQ(drawn.size(), 12u);
    int between = 0;
    for (size_t i = 1; i < drawn.size(); ++i) {
        // What game code saw is always a whole number of steps: a multiple of 0.1 m.
        EXPECT_NEAR(std::remainder(watch.seen[i], 0.1f), 0, 1e-3f) << i;
        // What was drawn trails it by less than one step.
        EXPECT_LE(drawn[i], watch.seen[i] + 1e-4f);
        EXPECT_GT(drawn[i], watch.seen[i] - 0.1f - 1e-4f);
        // The remainder is the signed distance to the nearest multiple: 0.24 gives 0.04 and counts
        // as between steps, while 0.2 gives about 0 and doesn't.
        if (std::abs(std::remainder(drawn[i], 0.1f)) > 1e-3f) ++between;
    }
    EXPECT_GT(between, 5);
    // Once the frame is over the transform must hold the step's pose again, or the blended one
    // would leak into game code.
    EXPECT_NEAR(std::remainder(box.GetTransform().Position().x, 0.1f), 0, 1e-3f);
}

TEST_F(WorldTest, TheDebugViewDrawsCollidersAndContactsOnlyWhenOn) {
    RenderSystem render(engine, nullptr);
    Ground(0);
    BoxBody("Box", {0, 0.5f, 0});
    // These frames run with drawing off, so contacts may exist already while the line list must
    // stay empty.
    Frames(3);
    EXPECT_TRUE(render.DebugLines().Lines().empty());
    physics.SetDebugDraw(true);
    Frames(1);
    // Two boxes of twelve edges, and the contact points between them.
    EXPECT_GE(render.DebugLines().Lines().size(), 24u + 4u);
    bool contactDrawn = false;
    // Contact marks are told from collider edges by their exact colour; changing that colour in
    // the drawing code means changing it here.
    for (const auto& line : render.DebugLines().Lines())
        contactDrawn |= line.color == glm::vec4(1, 0.9f, 0.1f, 1);
    EXPECT_TRUE(contactDrawn);
    physics.SetDebugDraw(false);
    Frames(1);
    EXPECT_TRUE(render.DebugLines().Lines().empty());
}

TEST_F(WorldTest, TheSettingIsDocumented) {
    Settings settings;
    RegisterPhysicsSettings(settings);
    EXPECT_TRUE(DocumentedTableMatches(settings, "physics"));
    // The value arrives as text and must be readable as a boolean afterwards.
    settings.ApplyOverrides({"physics.debug_draw=true"});
    EXPECT_TRUE(settings.GetBool("physics.debug_draw"));
}

TEST_F(WorldTest, EachSceneHasItsOwnWorldAndANewSceneAFreshOne) {
    SceneTable scenes;
    scenes.Add("Track", [](Engine& e) {
        Object& o = e.CreateObject("Ball");
        o.GetTransform().SetPosition({0, 10, 0});
        o.AddComponent<SphereCollider>();
        o.AddComponent<Rigidbody>();
    });
    scenes.Add("Garage", [](Engine&) {});
    StepClock c;
    Engine e(c, scenes);
    PhysicsSystem p(e);
    ASSERT_TRUE(e.LoadSceneNow("Track"));
    PhysicsWorld* first = &p.ActiveWorld();
    EXPECT_EQ(first->BodyCount(), 1u);
    // Lets the first world count some steps, so that a count of at most 1 after the reload proves
    // a new world and not a reused one.
    for (int i = 0; i < 30; ++i) {
        c.Step();
        e.Frame();
    }
    EXPECT_GT(first->StepCount(), 0);
    // Unlike LoadSceneNow above, this request is followed by a frame before the new world is read.
    e.LoadScene("Track");
    c.Step();
    e.Frame();
    PhysicsWorld& second = p.ActiveWorld();
    EXPECT_NE(second.SceneId(), first->SceneId());
    EXPECT_EQ(second.BodyCount(), 1u);
    EXPECT_LE(second.StepCount(), 1);
    EXPECT_NEAR(e.Find("Ball")->GetTransform().Position().y, 10, 0.01f);

    // A body kept across loads moves to the survivors' world and keeps falling there.
    Object& kept = *e.Find("Ball");
    // Must come before the load is requested, since the reference is used after Track has been
    // replaced.
    e.KeepAcrossLoads(kept);
    e.LoadScene("Garage");
    for (int i = 0; i < 3; ++i) {
        c.Step();
        e.Frame();
    }
    // Body and collider have to move together: both must name the same world, and the collider
    // must still be attached to this body. Garage creates no objects, so its own world stays
    // empty.
    auto& body = *kept.GetComponent<Rigidbody>();
    ASSERT_NE(body.World(), nullptr);
    EXPECT_EQ(body.World()->SceneId(), kept.GetScene().Id());
    EXPECT_EQ(kept.GetComponent<Collider>()->World(), body.World());
    EXPECT_EQ(kept.GetComponent<Collider>()->AttachedRigidbody(), &body);
    EXPECT_LT(body.Velocity().y, -0.1f);
    EXPECT_TRUE(p.ActiveWorld().Empty());
}

}  // namespace
}  // namespace pm::testing
