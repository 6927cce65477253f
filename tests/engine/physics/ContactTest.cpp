#include "tests/engine/physics/PhysicsFixture.h"

namespace pm::testing {
namespace {

using ContactTest = PhysicsFixture;

Object& Gate(Engine& engine, const std::string& name, float thickness) {
    Object& gate = engine.CreateObject(name);
    gate.GetTransform().SetPosition({0, 0, 20});
    gate.AddComponent<BoxCollider>(glm::vec3(10, 10, thickness)).SetTrigger(true);
    return gate;
}

std::vector<std::string> Without(const std::vector<std::string>& journal, const std::string& part) {
    std::vector<std::string> out;
    for (const auto& e : journal)
        if (e.find(part) == std::string::npos) out.push_back(e);
    return out;
}

TEST_F(ContactTest, ABodyThroughATriggerEntersStaysAndLeavesOnceAndBothSidesHearIt) {
    World().SetGravity({0, 0, 0});
    Object& gate = Gate(engine, "Gate", 2);
    Listen(gate);
    Object& rider = BoxBody("Rider", {0, 0, 0});
    Listen(rider);
    rider.GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
    FixedSteps(360);
    // Each contact goes to the side that joined the world first, then to the other.
    EXPECT_EQ(Without(journal, "stay"), (std::vector<std::string>{"Gate:trigger-enter:Rider", "Rider:trigger-enter:Gate",
                                                                 "Gate:trigger-exit:Rider", "Rider:trigger-exit:Gate"}));
    // 3 m of overlap (2 m gate, 1 m rider) at 10 m/s: about 36 steps inside.
    EXPECT_NEAR(static_cast<double>(Count("Gate:trigger-stay:Rider")), 36, 2);
}

TEST_F(ContactTest, ARiderAt250KmhGetsExactlyOneEnterAndOneExitWhateverTheTriggersThickness) {
    World().SetGravity({0, 0, 0});
    for (float thickness : {0.02f, 0.3f, 5.0f}) {
        Object& gate = Gate(engine, "Gate", thickness);
        Listen(gate);
        Object& rider = engine.CreateObject("Rider");
        rider.AddComponent<SphereCollider>(0.2f);
        auto& body = rider.AddComponent<Rigidbody>();
        body.SetMass(200);
        body.SetContinuousCollision(true);
        body.SetVelocity({0, 0, 250 / 3.6f});  // 0.58 m a step: well past the rider's own size
        FixedSteps(120);
        EXPECT_GT(rider.GetTransform().Position().z, 40) << thickness;
        EXPECT_EQ(Without(TakeJournal(), "stay"),
                  (std::vector<std::string>{"Gate:trigger-enter:Rider", "Gate:trigger-exit:Rider"}))
            << thickness;
        engine.DestroyImmediate(gate);
        engine.DestroyImmediate(rider);
    }
}

TEST_F(ContactTest, AFastBodyWithContinuousCollisionStopsAtAThinWall) {
    World().SetGravity({0, 0, 0});
    Object& wall = engine.CreateObject("Wall");
    wall.GetTransform().SetPosition({0, 0, 20});
    wall.AddComponent<BoxCollider>(glm::vec3(10, 10, 0.05f));
    for (bool continuous : {false, true}) {
        Object& rider = engine.CreateObject("Rider");
        rider.AddComponent<SphereCollider>(0.2f);
        auto& body = rider.AddComponent<Rigidbody>();
        body.SetContinuousCollision(continuous);
        body.SetVelocity({0, 0, 250 / 3.6f});
        FixedSteps(60);
        // Without it the rider passes through between two steps: the fault it is there for.
        EXPECT_EQ(rider.GetTransform().Position().z < 20, continuous) << continuous;
        engine.DestroyImmediate(rider);
    }
}

TEST_F(ContactTest, ALandingBodyCollidesOnceWithNormalsTowardEachSide) {
    Object& ground = Ground();
    Listen(ground);
    Object& box = BoxBody("Box", {0, 3, 0});
    ContactLog& boxLog = Listen(box);
    FixedSteps(120);
    EXPECT_EQ(Count("Box:collision-enter:Ground"), 1u);
    EXPECT_EQ(Count("Ground:collision-enter:Box"), 1u);
    EXPECT_EQ(Count("Box:collision-exit:Ground"), 0u);
    ASSERT_FALSE(boxLog.collisions.empty());
    const Collision& landing = boxLog.collisions.front();
    ASSERT_FALSE(landing.contacts.empty());
    EXPECT_GT(landing.contacts[0].normal.y, 0.99f);  // from the ground up into the box
    EXPECT_GT(landing.impulse.y, 0.5f);              // the landing's push, upward on the box
    EXPECT_GT(landing.relativeVelocity.y, 5.0f);     // the ground rising toward the box
    EXPECT_EQ(landing.rigidbody.Get(), nullptr);     // the static world has no body

    box.GetTransform().SetPosition({0, 10, 0});
    FixedSteps(3);
    EXPECT_EQ(Count("Box:collision-exit:Ground"), 1u);
    EXPECT_EQ(Count("Ground:collision-exit:Box"), 1u);
    EXPECT_TRUE(boxLog.collisions.back().contacts.empty());
}

TEST_F(ContactTest, OnlyABodyTriggersAndTheStaticWorldNeverDoes) {
    Object& gate = Gate(engine, "Gate", 2);
    Listen(gate);
    Object& wall = engine.CreateObject("Wall");  // static, inside the trigger
    wall.GetTransform().SetPosition({0, 0, 20});
    wall.AddComponent<BoxCollider>();
    Listen(wall);
    FixedSteps(10);
    EXPECT_TRUE(journal.empty());
}

TEST_F(ContactTest, IgnoredLayersPassThroughEachOther) {
    Object& ground = Ground();
    ground.SetLayer(3);
    Object& ghost = BoxBody("Ghost", {0, 1, 0});
    ghost.SetLayer(5);
    World().IgnoreLayerCollision(3, 5);
    FixedSteps(120);
    EXPECT_LT(ghost.GetTransform().Position().y, -2);
}

TEST_F(ContactTest, WhatIsDestroyedBeforeDeliveryHearsNothingAndDestroyingOneselfInAHookIsSafe) {
    World().SetGravity({0, 0, 0});
    Object& gate = Gate(engine, "Gate", 2);
    Object& first = BoxBody("First", {-2, 0, 20});
    Object& second = BoxBody("Second", {2, 0, 20});
    // The gate's hook destroys Second at once when it hears of it: Second's own enter (delivered
    // after the gate's) must not come, and the gate hears no more of it.
    ContactLog& gateLog = Listen(gate);
    gateLog.onContact = [&](ContactLog& self, const std::string&) {
        if (self.journal->back() == "Gate:trigger-enter:Second") engine.DestroyImmediate(second);
    };
    Listen(gate);  // a second listener on the gate: Second is gone by its turn
    Listen(second);
    Listen(gate).SetEnabled(false);  // a disabled behaviour hears nothing
    // First destroys its own object inside its hook.
    ContactLog& firstLog = Listen(first);
    firstLog.onContact = [&](ContactLog& self, const std::string&) { engine.DestroyImmediate(self.GetObject()); };
    FixedSteps(3);
    EXPECT_EQ(Count("Second:trigger-enter:Gate"), 0u);
    EXPECT_EQ(Count("First:trigger-enter:Gate"), 1u);
    EXPECT_EQ(Count("Gate:trigger-enter:First"), 2u);  // the two enabled listeners
    EXPECT_EQ(engine.Find("First"), nullptr);
    EXPECT_EQ(engine.Find("Second"), nullptr);
    EXPECT_EQ(Without(journal, "First"), (std::vector<std::string>{"Gate:trigger-enter:Second"}));

    // Marked for destruction in a fixed update, before the step's contacts go out: nothing either.
    Object& third = BoxBody("Third", {0, 0, 20});
    Listen(third);
    struct Destroyer : Behaviour {
        Object* target = nullptr;
        void FixedUpdate() override {
            if (target) GetEngine().Destroy(*std::exchange(target, nullptr));
        }
    };
    engine.CreateObject("Destroyer").AddComponent<Destroyer>().target = &third;
    journal.clear();
    Frames(4);
    EXPECT_EQ(Count("Third:trigger-enter:Gate"), 0u);
    EXPECT_EQ(Count("Gate:trigger-enter:Third"), 0u);
}

TEST_F(ContactTest, ContactsGoOutAfterEachFixedStepOfTheFrame) {
    // The order inside a frame: fixed update, the step, its contact hooks, then the next fixed step.
    Object& gate = Gate(engine, "Gate", 2);
    struct Order : ContactLog {
        using ContactLog::ContactLog;
        void FixedUpdate() override { journal->push_back("fixed"); }
        void Update() override { journal->push_back("update"); }
    };
    gate.AddComponent<Order>(&journal);
    BoxBody("Box", {0, 0, 20}).GetComponent<Rigidbody>()->SetUseGravity(false);
    Frames(4);  // the fifth frame of 1/60 s holds two fixed steps
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"fixed", "Gate:trigger-stay:Box", "fixed", "Gate:trigger-stay:Box", "update"}));
}

}  // namespace
}  // namespace pm::testing
