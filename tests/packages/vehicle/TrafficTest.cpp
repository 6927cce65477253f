/*
 * Checks what a waypoint path reports as traffic, in which order, and which path an agent joins.
 * The fixture drives an engine with a hand-stepped clock and hangs each rider's agent on a child
 * object, while the body that moves it sits on the parent. Tests change agents, then read the path
 * through GatherTraffic or Agents and compare whole lists, so a wrong order fails as well as a
 * wrong member.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/ComputerDriver.h"
#include "packages/vehicle/NavigationAgent.h"
#include "packages/vehicle/WaypointContainer.h"
#include "tests/support/TestTrack.h"

namespace pm::vehicle {
namespace {

// Members are built in this order because the engine takes the clock and the physics takes the
// engine.
struct TrafficOnAPath : ::testing::Test {
    StepClock clock{120};
    Engine engine{clock};
    PhysicsSystem physics{engine};

    WaypointContainer& Container(const char* name) {
        return engine.CreateObject(name).AddComponent<WaypointContainer>(
            WaypointPath(name, pm::testing::GetTestTrack().centreLine, 12.0f));
    }
    // A moving body with an agent on a child, as a rider carries it.
    Object& Rider(const char* name, glm::vec3 position, glm::vec3 velocity) {
        Object& rider = engine.CreateObject(name);
        rider.GetTransform().SetPosition(position);
        rider.AddComponent<SphereCollider>(0.5f);
        auto& body = rider.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetVelocity(velocity);
        // The agent's object is the rider's first child, which AgentOf relies on.
        engine.CreateObject("Agent", &rider.GetTransform()).AddComponent<NavigationAgent>();
        return rider;
    }
    static NavigationAgent& AgentOf(Object& rider) {
        return *rider.GetTransform().Child(0).GetObject().GetComponent<NavigationAgent>();
    }
    // Positions in the order the path gives them, leaving out the rider that `own` belongs to;
    // null leaves nobody out.
    static std::vector<glm::vec3> Positions(WaypointContainer& on, const Rigidbody* own) {
        std::vector<vehicle::Traffic> traffic;
        on.GatherTraffic(own, traffic);
        std::vector<glm::vec3> out;
        for (const auto& t : traffic) out.push_back(t.position);
        return out;
    }
    void Step() {
        clock.Step();
        engine.Frame();
    }
};

TEST_F(TrafficOnAPath, AgentsAreTrafficInJoiningOrderWithoutTheRidersOwnBody) {
    WaypointContainer& path = Container("path");
    Object& a = Rider("a", {0, 1, 0}, {0, 0, 10});
    Object& b = Rider("b", {3, 1, 0}, {0, 0, 5});
    Object& c = Rider("c", {-3, 1, 0}, {1, 0, 0});
    Step();
    std::vector<vehicle::Traffic> seen;
    path.GatherTraffic(nullptr, seen);
    ASSERT_EQ(seen.size(), 3u);
    // Positions of the agents' objects and velocities of the bodies they move with.
    EXPECT_EQ(seen[0].position, a.GetTransform().Position());
    // Gravity is off and the riders start 3 m apart with spheres of 0.5, so nothing changes the
    // velocities they were given and exact comparison works.
    EXPECT_EQ(seen[1].velocity, b.GetComponent<Rigidbody>()->Velocity());
    EXPECT_EQ(seen[2].velocity, glm::vec3(1, 0, 0));
    EXPECT_EQ(Positions(path, b.GetComponent<Rigidbody>()),
              (std::vector<glm::vec3>{a.GetTransform().Position(), c.GetTransform().Position()}));
}

// No step runs between a change and the check after it, so the path has to drop or take back an
// agent at once, not at the next frame.
TEST_F(TrafficOnAPath, ASwitchedOffOrDestroyedAgentIsNotThereAtOnce) {
    WaypointContainer& path = Container("path");
    Object& a = Rider("a", {0, 1, 0}, {});
    Object& b = Rider("b", {3, 1, 0}, {});
    Object& c = Rider("c", {-3, 1, 0}, {});
    // As the rider on `own` sees them, within one physics step.
    const Rigidbody* own = Rider("own", {0, 1, -5}, {}).GetComponent<Rigidbody>();
    Step();
    const auto at = [](Object& o) { return o.GetTransform().Position(); };
    EXPECT_EQ(Positions(path, own), (std::vector<glm::vec3>{at(a), at(b), at(c)}));
    AgentOf(b).SetEnabled(false);
    EXPECT_EQ(Positions(path, own), (std::vector<glm::vec3>{at(a), at(c)}));
    AgentOf(b).SetEnabled(true);  // back, behind the others
    EXPECT_EQ(Positions(path, own), (std::vector<glm::vec3>{at(a), at(c), at(b)}));
    engine.Destroy(a);
    EXPECT_EQ(Positions(path, own), (std::vector<glm::vec3>{at(c), at(b)}));
    Step();
    // Agents() leaves nobody out, so b, c and own's agent make three, though own sees only two
    // others.
    EXPECT_EQ(path.Agents().size(), 3u);
    // The child alone switched off, as a finished rider's is.
    c.GetTransform().Child(0).GetObject().SetActive(false);
    EXPECT_EQ(Positions(path, own), (std::vector<glm::vec3>{at(b)}));
}

TEST_F(TrafficOnAPath, AnAgentJoinsItsDriversPathElseTheScenesFirst) {
    WaypointContainer& first = Container("first");
    WaypointContainer& second = Container("second");
    Object* driven = nullptr;
    Object* free = nullptr;
    Object* placed = nullptr;
    engine.BuildObjects([&] {
        driven = &engine.CreateObject("driven");
        driven->AddComponent<ComputerDriver>().waypointsContainer = &second;
        engine.CreateObject("Agent", &driven->GetTransform()).AddComponent<NavigationAgent>();
        free = &engine.CreateObject("free");
        free->AddComponent<NavigationAgent>();
        // The container is set after AddComponent returns, so this agent can only land on `second`
        // if it picks its path later than that, yet before BuildObjects returns: no step follows.
        placed = &engine.CreateObject("placed");
        placed->AddComponent<NavigationAgent>().container = &second;
    });
    ASSERT_EQ(second.Agents().size(), 2u);
    // The driver sits on the parent and the agent on the child, so the agent found its path
    // through its parent's driver.
    EXPECT_EQ(&second.Agents()[0]->GetObject(), &driven->GetTransform().Child(0).GetObject());
    EXPECT_EQ(&second.Agents()[1]->GetObject(), placed);
    ASSERT_EQ(first.Agents().size(), 1u);
    EXPECT_EQ(&first.Agents()[0]->GetObject(), free);
}

}  // namespace
}  // namespace pm::vehicle
