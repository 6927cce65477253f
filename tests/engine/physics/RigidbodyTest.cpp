#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "tests/engine/physics/PhysicsFixture.h"

namespace pm::testing {
namespace {

using RigidbodyTest = PhysicsFixture;

TEST_F(RigidbodyTest, BodiesLandOnHeightFieldsAndMeshesWhereverTheyLie) {
    // Grounds away from the origin, above and below zero: each body, a box and a two-box compound,
    // dropped from 1.5 m, comes to rest on the ground's surface there.
    struct Case {
        const char* name;
        glm::vec3 at;        // the ground object's position
        float surface;       // the ground's height under the bodies, in its frame
        bool field;
    };
    const Case cases[] = {
        {"field above zero", {30, 4, -20}, 2.0f, true},
        {"field below zero", {-12, -6, 8}, -3.0f, true},
        {"mesh", {5, 1, 5}, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine2{clock};
        PhysicsSystem physics2{engine2};
        Object& ground = engine2.CreateObject("Ground");
        ground.GetTransform().SetPosition(c.at);
        if (c.field) {
            constexpr int kSide = 21;
            // A mesa under the bodies, 3 m above the ground around it, and a peak in the far corner
            // above where they are dropped from: they fall inside the field's bounds, and a search
            // of the wrong cells or heights would find no ground under them.
            std::vector<float> heights(kSide * kSide, c.surface - 3.0f);
            for (int row = 5; row <= 9; ++row)
                for (int column = 6; column <= 13; ++column) heights[row * kSide + column] = c.surface;
            heights.back() = c.surface + 6.0f;
            ground.AddComponent<HeightFieldCollider>(kSide, kSide, heights, glm::vec2(1.5f, 2.0f));
        } else {
            const float y = c.surface;
            ground.AddComponent<TriangleMeshCollider>(
                std::vector<glm::vec3>{{0, y, 0}, {40, y, 0}, {40, y, 40}, {0, y, 40}, {60, y + 6, 60}},
                std::vector<uint32_t>{0, 2, 1, 0, 3, 2, 2, 3, 4});
        }
        const glm::vec3 land = c.at + glm::vec3(12, c.surface, 14);
        Object& box = engine2.CreateObject("Box");
        box.GetTransform().SetPosition(land + glm::vec3(0, 2.0f, 0));
        box.AddComponent<BoxCollider>(glm::vec3(1));
        box.AddComponent<Rigidbody>().SetMass(1);
        Object& pair = engine2.CreateObject("Pair");
        pair.GetTransform().SetPosition(land + glm::vec3(4, 2.0f, 0));
        pair.AddComponent<Rigidbody>().SetMass(2);
        for (float side : {-0.6f, 0.6f}) {
            Object& part = engine2.CreateObject("Part", &pair.GetTransform());
            part.GetTransform().SetLocalPosition({side, 0, 0});
            part.AddComponent<BoxCollider>(glm::vec3(1));
        }
        for (int i = 0; i < 360; ++i) physics2.ActiveWorld().Step(kDt);
        EXPECT_NEAR(box.GetTransform().Position().y, land.y + 0.5f, 0.05f);
        EXPECT_NEAR(pair.GetTransform().Position().y, land.y + 0.5f, 0.05f);
        EXPECT_LT(glm::length(pair.GetComponent<Rigidbody>()->Velocity()), 0.05f);
    }
}

TEST_F(RigidbodyTest, FallsUnderGravityAndItsTransformFollows) {
    Object& box = BoxBody("Box", {0, 100, 0});
    FixedSteps(120);
    // Semi-implicit Euler: after n steps v = g·n·dt, y = y0 - g·dt²·n(n+1)/2.
    const float n = 120, g = 9.81f;
    auto& body = *box.GetComponent<Rigidbody>();
    EXPECT_NEAR(body.Velocity().y, -g * n * kDt, 1e-3f);
    EXPECT_NEAR(box.GetTransform().Position().y, 100 - g * kDt * kDt * n * (n + 1) / 2, 1e-3f);
    EXPECT_EQ(box.GetTransform().Position(), body.Position());

    World().SetGravity({0, 0, 0});
    const glm::vec3 v = body.Velocity();
    FixedSteps(10);
    EXPECT_EQ(body.Velocity(), v);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expectedDeltaV;  // for 10 units on a 2 kg body, over one step
        float expectedDeltaW;  // for 10 units of torque about an axis of inertia 4 kg·m²
    };
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2 * kDt, 10.0f / 4 * kDt},
        {ForceMode::Acceleration, 10.0f * kDt, 10.0f * kDt},
        {ForceMode::Impulse, 10.0f / 2, 10.0f / 4},
        {ForceMode::VelocityChange, 10.0f, 10.0f},
    };
    World().SetGravity({0, 0, 0});
    for (const Case& c : cases) {
        Object& o = BoxBody("Probe", {0, 0, 0}, 2.0f);
        auto& body = *o.GetComponent<Rigidbody>();
        body.SetAngularDrag(0);
        body.SetInertiaTensor({4, 4, 4});
        body.AddForce({10, 0, 0}, c.mode);
        body.AddTorque({0, 10, 0}, c.mode);
        FixedSteps(1);
        EXPECT_NEAR(body.Velocity().x, c.expectedDeltaV, 1e-4f) << static_cast<int>(c.mode);
        EXPECT_NEAR(body.AngularVelocity().y, c.expectedDeltaW, 1e-4f) << static_cast<int>(c.mode);
        engine.DestroyImmediate(o);
    }
}

TEST_F(RigidbodyTest, ForceAtAPointOffTheCentreSpinsAndPointVelocityFollows) {
    World().SetGravity({0, 0, 0});
    auto& body = *BoxBody("Box", {0, 0, 0}).GetComponent<Rigidbody>();
    body.SetAngularDrag(0);
    body.AddForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::Impulse);
    FixedSteps(1);
    const glm::vec3 w = body.AngularVelocity();
    EXPECT_LT(w.y, -0.1f);  // a push forward on the right turns it to the left
    const glm::vec3 p = body.WorldCenterOfMass() + glm::vec3(0, 0, 2);
    const glm::vec3 expected = body.Velocity() + glm::cross(w, p - body.WorldCenterOfMass());
    EXPECT_NEAR(glm::length(body.GetPointVelocity(p) - expected), 0, 1e-5f);
}

TEST_F(RigidbodyTest, DragDividesVelocityByOnePlusDragTimesStep) {
    World().SetGravity({0, 0, 0});
    auto& body = *BoxBody("Box", {0, 0, 0}).GetComponent<Rigidbody>();
    body.SetDrag(3.0f);
    body.SetVelocity({10, 0, 0});
    FixedSteps(1);
    EXPECT_NEAR(body.Velocity().x, 10 / (1 + 3 * kDt), 1e-3f);
}

// Sets the body's drags to the values they have, every frame, as a behaviour that keeps a drag does.
class SameDragEveryFrame : public Behaviour {
protected:
    void Update() override {
        auto& body = *GetObject().GetComponent<Rigidbody>();
        body.SetDrag(body.Drag());
        body.SetAngularDrag(body.AngularDrag());
    }
};

TEST_F(RigidbodyTest, SettingTheDragItHasLeavesTheBodyAsItWas) {
    Ground();
    Object& plain = BoxBody("Plain", {0, 0.5f, 0});
    Object& reset = BoxBody("Reset", {0, 0.5f, 20});
    reset.AddComponent<SameDragEveryFrame>();
    for (Object* o : {&plain, &reset}) o->GetComponent<Rigidbody>()->SetVelocity({6, 0, 0});
    Frames(60);
    // The same slide 20 m aside (only rounding apart): a rebuilt body would lose its ground contact
    // every frame and slide differently.
    const glm::vec3 travelled = reset.GetTransform().Position() - glm::vec3(0, 0, 20);
    EXPECT_NEAR(glm::distance(travelled, plain.GetTransform().Position()), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(reset.GetComponent<Rigidbody>()->Velocity(), plain.GetComponent<Rigidbody>()->Velocity()),
                0, 1e-4f);
}

TEST_F(RigidbodyTest, AColliderBelongsToTheNearestBodyAboveItAndAnObjectsFirstBodyIsIts) {
    Object& bike = BoxBody("Bike", {0, 5, 0});
    Object& frame = engine.CreateObject("Frame");
    frame.GetTransform().SetParent(&bike.GetTransform());
    auto& fork = frame.AddComponent<BoxCollider>(glm::vec3(0.2f));
    Object& rider = BoxBody("Rider", {0, 6, 0});
    rider.GetTransform().SetParent(&frame.GetTransform());
    Object& hand = engine.CreateObject("Hand");
    hand.GetTransform().SetParent(&rider.GetTransform());
    auto& palm = hand.AddComponent<SphereCollider>(0.1f);
    Rigidbody& bikeBody = *bike.GetComponent<Rigidbody>();
    Rigidbody& riderBody = *rider.GetComponent<Rigidbody>();
    EXPECT_EQ(fork.AttachedRigidbody(), &bikeBody);
    EXPECT_EQ(palm.AttachedRigidbody(), &riderBody);

    // Without its own body the rider rides on the bike's; with none above, a collider is static.
    riderBody.SetEnabled(false);
    EXPECT_EQ(palm.AttachedRigidbody(), &bikeBody);
    bikeBody.SetEnabled(false);
    EXPECT_EQ(palm.AttachedRigidbody(), nullptr);
    EXPECT_EQ(fork.AttachedRigidbody(), nullptr);

    // A second body on the bike joined first: the object's first body is still the one it rides on.
    bikeBody.SetEnabled(true);
    riderBody.SetEnabled(true);
    bike.AddComponent<Rigidbody>();
    bikeBody.SetEnabled(false);
    EXPECT_EQ(fork.AttachedRigidbody(), nullptr);
    bikeBody.SetEnabled(true);
    EXPECT_EQ(fork.AttachedRigidbody(), &bikeBody);
}

TEST_F(RigidbodyTest, AxisLocksHoldPositionAndRotation) {
    auto& body = *BoxBody("Box", {0, 5, 0}).GetComponent<Rigidbody>();
    body.SetConstraints(kFreezePositionY | kFreezeRotation);
    body.AddTorque({0, 50, 0}, ForceMode::Impulse);
    body.AddForce({1, 0, 0}, ForceMode::VelocityChange);
    FixedSteps(60);
    EXPECT_FLOAT_EQ(body.Position().y, 5);
    EXPECT_GT(body.Position().x, 0.4f);
    EXPECT_EQ(body.AngularVelocity(), glm::vec3(0));
}

TEST_F(RigidbodyTest, CentreOfMassLowersTheBalancePoint) {
    // A tall box with its centre of mass near the bottom stands back up when tipped; one with the
    // centre of mass high falls over.
    Ground();
    auto tipped = [&](glm::vec3 com) {
        Object& o = BoxBody("Tall", {0, 1.0f, 0}, 1, {0.5f, 2, 0.5f});
        auto& body = *o.GetComponent<Rigidbody>();
        body.SetCenterOfMass(com);
        o.GetTransform().SetRotation(glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 0, 1)));
        FixedSteps(240);
        const float lean = glm::degrees(std::acos(std::clamp(glm::dot(o.GetTransform().Up(), glm::vec3(0, 1, 0)), -1.0f, 1.0f)));
        engine.DestroyImmediate(o);
        return lean;
    };
    EXPECT_LT(tipped({0, -0.95f, 0}), 5.0f);
    EXPECT_GT(tipped({0, 0.9f, 0}), 60.0f);
}

TEST_F(RigidbodyTest, KinematicBodyMovesWithVelocityAndPushesDynamicOnes) {
    World().SetGravity({0, 0, 0});
    Object& pusher = BoxBody("Pusher", {0, 0, 0});
    auto& kinematic = *pusher.GetComponent<Rigidbody>();
    kinematic.SetKinematic(true);
    Object& ball = engine.CreateObject("Ball");
    ball.GetTransform().SetPosition({1.6f, 0, 0});
    ball.AddComponent<SphereCollider>(0.5f);
    auto& dynamic = ball.AddComponent<Rigidbody>();
    for (int i = 1; i <= 60; ++i) {
        kinematic.MovePosition({i * 2.0f * kDt, 0, 0});  // 2 m/s
        FixedSteps(1);
    }
    EXPECT_NEAR(kinematic.Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(kinematic.Velocity().x, 2.0f, 1e-3f);
    EXPECT_GT(dynamic.Velocity().x, 1.0f);
    EXPECT_GT(ball.GetTransform().Position().x, 1.7f);

    // Switched to dynamic at run time it carries on with its last move's velocity (a ragdoll leaving
    // its animation) and falls like any other.
    World().SetGravity({0, -9.81f, 0});
    kinematic.SetKinematic(false);
    FixedSteps(60);
    EXPECT_NEAR(kinematic.Velocity().x, 2.0f, 0.05f);
    EXPECT_NEAR(kinematic.Velocity().y, -9.81f * 60 * kDt, 0.05f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBody) {
    Object& box = BoxBody("Box", {0, 10, 0});
    auto& body = *box.GetComponent<Rigidbody>();
    FixedSteps(10);
    box.GetTransform().SetPosition({5, 50, 5});
    FixedSteps(1);
    EXPECT_NEAR(body.Position().x, 5, 1e-5f);
    EXPECT_NEAR(body.Position().y, 50, 0.05f);
}

TEST_F(RigidbodyTest, SetPositionAndRotationTeleportAtOnceForQueriesAndDrawingToo) {
    World().SetGravity({0, 0, 0});
    Object& box = BoxBody("Box", {0, 10, 0});
    auto& body = *box.GetComponent<Rigidbody>();
    body.SetCenterOfMass({0, -0.3f, 0});
    body.SetVelocity({2, 0, 0});
    FixedSteps(10);
    const glm::vec3 to{40, 3, -7};
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    body.SetPosition(to);
    body.SetRotation(turned);
    // Before any step: the body, its transform and the queries all have the new pose.
    EXPECT_NEAR(glm::distance(body.Position(), to), 0, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(body.Rotation(), turned)), 1, 1e-6f);
    EXPECT_NEAR(glm::distance(body.WorldCenterOfMass(), to + glm::vec3(0, -0.3f, 0)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(box.GetTransform().Position(), to), 0, 1e-5f);
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast(to + glm::vec3(0, 5, 0), {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.rigidbody, &body);
    EXPECT_FALSE(World().Raycast({20, 15, 0}, {0, -1, 0}, 10, hit));  // nothing left where it was
    // Drawn between two steps it stands where it was put, not halfway from where it came from.
    World().ShowInterpolatedPoses(0.5f);
    EXPECT_NEAR(glm::distance(box.GetTransform().Position(), to), 0, 1e-5f);
    World().RestoreStepPoses();
    FixedSteps(1);
    // Its velocity is kept; the teleport adds none.
    EXPECT_NEAR(glm::distance(body.Position(), to + glm::vec3(2 * kDt, 0, 0)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(body.Velocity(), glm::vec3(2, 0, 0)), 0, 1e-4f);
}

TEST_F(RigidbodyTest, SleepsAtRestAndWakesWhenPushed) {
    Ground();
    auto& body = *BoxBody("Box", {0, 0.5f, 0}).GetComponent<Rigidbody>();
    FixedSteps(360);
    EXPECT_TRUE(body.IsSleeping());
    body.AddForce({0, 5, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(body.IsSleeping());
    FixedSteps(5);
    EXPECT_GT(body.Position().y, 0.65f);
}

TEST_F(RigidbodyTest, BodiesLandOnATriangleMeshAndStayOnItAsTheyCrossIt) {
    // Two meshes of 1 m cells, flat but for a peak in a far corner (so that a body falls within the
    // mesh's bounds long before it lands), one at the origin and one moved and turned: bodies of one
    // shape and of several land on each from 2 m and slide across some of its triangles.
    const auto addMesh = [&](glm::vec3 at, float turn) {
        std::vector<glm::vec3> vertices;
        std::vector<uint32_t> indices;
        const int cells = 40;
        for (int z = 0; z <= cells; ++z)
            for (int x = 0; x <= cells; ++x) vertices.push_back({x - 20.0f, x == cells && z == cells ? 8.0f : 0.0f, z - 20.0f});
        for (int z = 0; z < cells; ++z)
            for (int x = 0; x < cells; ++x) {
                const auto i = static_cast<uint32_t>(z * (cells + 1) + x), row = static_cast<uint32_t>(cells + 1);
                indices.insert(indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
            }
        Object& o = engine.CreateObject("Mesh");
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetRotation(glm::angleAxis(turn, glm::vec3(0, 1, 0)));
        o.AddComponent<TriangleMeshCollider>(vertices, indices);
    };
    const glm::vec3 moved(100, 5, 0);
    addMesh({0, 0, 0}, 0);
    addMesh(moved, 0.5f);
    struct Case {
        const char* name;
        glm::vec3 start;
        float rest;  // height of its lowest point above its origin
    };
    std::vector<Rigidbody*> bodies;
    const Case cases[] = {{"box", {-10, 2.5f, -5}, 0.5f}, {"ball", {-10, 2.5f, 5}, 0.5f}, {"bike", {-10, 2.5f, 0}, 0.5f},
                          {"moved box", moved + glm::vec3(-10, 2.5f, -5), 0.5f}, {"moved bike", moved + glm::vec3(-10, 2.5f, 0), 0.5f}};
    for (const Case& c : cases) {
        Object& o = engine.CreateObject(c.name);
        o.GetTransform().SetPosition(c.start);
        const std::string name = c.name;
        if (name.ends_with("ball")) {
            o.AddComponent<SphereCollider>(0.5f);
        } else if (name.ends_with("box")) {
            o.AddComponent<BoxCollider>(glm::vec3(1));
        } else {
            // A body of a box between two spheres, as a bike's chassis is.
            o.AddComponent<BoxCollider>(glm::vec3(0.4f, 0.4f, 1.2f)).SetCenter({0, 0.3f, 0});
            o.AddComponent<SphereCollider>(0.5f).SetCenter({0, 0, 0.7f});
            o.AddComponent<SphereCollider>(0.5f).SetCenter({0, 0, -0.7f});
        }
        bodies.push_back(&o.AddComponent<Rigidbody>());
    }
    FixedSteps(120);
    for (Rigidbody* body : bodies) body->SetVelocity({6, 0, 0});
    FixedSteps(240);
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const glm::vec3 at = bodies[i]->Position();
        const float ground = i < 3 ? 0 : moved.y;
        EXPECT_NEAR(at.y, ground + cases[i].rest, 0.05f);
        EXPECT_GT(glm::length(at - cases[i].start), 2.5f);  // it slid over a few cells
    }
}

TEST_F(RigidbodyTest, BadValuesAreRefusedWithOneLineAndChangeNothing) {
    const float nan = std::nanf(""), inf = INFINITY;
    struct Case {
        const char* name;
        std::function<void(Rigidbody&)> call;
        const char* line;
    };
    const Case cases[] = {
        {"nan force", [&](Rigidbody& b) { b.AddForce({nan, 0, 0}); }, "Rigidbody \"Box\": force refused (nan, 0, 0): it must be finite."},
        {"inf impulse", [&](Rigidbody& b) { b.AddForce({0, inf, 0}, ForceMode::Impulse); }, "Rigidbody \"Box\": force refused (0, inf, 0): it must be finite."},
        {"nan torque", [&](Rigidbody& b) { b.AddTorque({0, 0, nan}); }, "Rigidbody \"Box\": torque refused (0, 0, nan): it must be finite."},
        {"inf velocity", [&](Rigidbody& b) { b.SetVelocity({-inf, 0, 0}); }, "Rigidbody \"Box\": velocity refused (-inf, 0, 0): it must be finite."},
        {"nan spin", [&](Rigidbody& b) { b.SetAngularVelocity({nan, nan, nan}); }, "Rigidbody \"Box\": angular velocity refused (nan, nan, nan): it must be finite."},
        {"zero mass", [&](Rigidbody& b) { b.SetMass(0); }, "Rigidbody \"Box\": mass 0 refused: it must be above zero."},
        {"negative mass", [&](Rigidbody& b) { b.SetMass(-2); }, "Rigidbody \"Box\": mass -2 refused: it must be above zero."},
        {"nan mass", [&](Rigidbody& b) { b.SetMass(nan); }, "Rigidbody \"Box\": mass refused (nan): it must be finite."},
        {"nan drag", [&](Rigidbody& b) { b.SetDrag(nan); }, "Rigidbody \"Box\": drag refused (nan): it must be finite."},
        {"nan gravity", [&](Rigidbody& b) { b.World()->SetGravity({0, nan, 0}); }, "Physics world: gravity refused (0, nan, 0): it must be finite."},
    };
    for (const Case& c : cases) {
        // The same body twice, one given the bad value: both must end where they would have.
        Object& a = BoxBody("Box", {0, 10, 0}, 3);
        Object& twin = BoxBody("Twin", {10, 10, 0}, 3);
        auto& body = *a.GetComponent<Rigidbody>();
        body.SetVelocity({1, 2, 3});
        twin.GetComponent<Rigidbody>()->SetVelocity({1, 2, 3});
        FixedSteps(1);
        log.Clear();
        c.call(body);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{c.line}) << c.name;
        FixedSteps(30);
        auto& other = *twin.GetComponent<Rigidbody>();
        EXPECT_EQ(body.Mass(), 3) << c.name;
        EXPECT_EQ(body.Velocity(), other.Velocity()) << c.name;
        EXPECT_LT(glm::length((body.Position() - glm::vec3(0, 10, 0)) - (other.Position() - glm::vec3(10, 10, 0))), 1e-4f) << c.name;
        engine.DestroyImmediate(a);
        engine.DestroyImmediate(twin);
    }
}

TEST_F(RigidbodyTest, ABodyPastTheBoundsOrTheSpeedLimitIsPutBackAtRest) {
    World().SetBounds({-50, -50, -50}, {50, 50, 50});
    Object& faller = BoxBody("Faller", {0, 0, 0});
    Object& rocket = BoxBody("Rocket", {10, 0, 0});
    auto& rocketBody = *rocket.GetComponent<Rigidbody>();
    rocketBody.SetUseGravity(false);
    FixedSteps(1);
    const glm::vec3 rocketStart = rocketBody.Position();
    rocketBody.SetVelocity({300, 0, 0});  // 1,080 km/h
    FixedSteps(1);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Rigidbody \"Rocket\" passed 1,000 km/h (1080 km/h): put back at rest at its last good pose."});
    EXPECT_EQ(rocketBody.Velocity(), glm::vec3(0));
    EXPECT_EQ(rocketBody.Position(), rocketStart);
    EXPECT_EQ(rocket.GetTransform().Position(), rocketStart);

    log.Clear();
    float lowest = 0;
    for (int i = 0; i < 600 && log.Errors().empty(); ++i) {
        FixedSteps(1);
        lowest = std::min(lowest, faller.GetTransform().Position().y);
    }
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Errors()[0].starts_with("Rigidbody \"Faller\" left the world's bounds at (0.0, -50.")) << log.Errors()[0];
    auto& fallerBody = *faller.GetComponent<Rigidbody>();
    EXPECT_EQ(fallerBody.Velocity(), glm::vec3(0));
    EXPECT_GT(fallerBody.Position().y, -50);
    // The game goes on: it falls again and is put back again.
    FixedSteps(60);
    EXPECT_LT(fallerBody.Position().y, lowest + 1);
}

}  // namespace
}  // namespace pm::testing
