/*
 * Test harness that runs physics on a clock moved by hand and records the contacts that behaviours
 * hear. FixedSteps drives the world directly for exact step counts, while Frames goes through the
 * engine and its clock. ContactLog components added by Listen write to the fixture's one journal,
 * in the order the hooks arrive, and tests read it with Count or empty it with TakeJournal.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"

namespace pm::testing {

// Writes every contact hook it gets as "<object>:<hook>:<other object>".
class ContactLog : public Behaviour {
public:
    explicit ContactLog(std::vector<std::string>* journal) : journal(journal) {}
    std::vector<std::string>* journal;
    std::function<void(ContactLog&, const std::string& hook)> onContact;
    std::vector<Collision> collisions;

protected:
    void Note(const char* hook, Collider& other) {
        journal->push_back(GetObject().Name() + ":" + hook + ":" + other.GetObject().Name());
        // Runs after the entry is written, so the callback can look at the journal's last line.
        // The function is copied first because the callback may destroy this component, and
        // onContact with it; nothing here touches the object afterwards.
        if (auto hookFn = onContact) hookFn(*this, hook);
    }
    void NoteCollision(const char* hook, const Collision& c) {
        // Stored before Note runs, since the callback there may destroy this component.
        collisions.push_back(c);
        Note(hook, *c.collider);
    }
    void OnTriggerEnter(Collider& other) override { Note("trigger-enter", other); }
    void OnTriggerStay(Collider& other) override { Note("trigger-stay", other); }
    void OnTriggerExit(Collider& other) override { Note("trigger-exit", other); }
    void OnCollisionEnter(const Collision& c) override { NoteCollision("collision-enter", c); }
    void OnCollisionStay(const Collision& c) override { NoteCollision("collision-stay", c); }
    void OnCollisionExit(const Collision& c) override { NoteCollision("collision-exit", c); }
};

// An engine on a stepped clock with the physics system; quiet logs captured for exact checks.
struct PhysicsFixture : ::testing::Test {
    static constexpr float kDt = 1.0f / 120.0f;
    // Members are built in this order and destroyed in reverse: the engine needs the clock, and
    // the physics system needs the engine.
    StepClock clock;
    Engine engine{clock};
    PhysicsSystem physics{engine};
    LogCapture log;
    std::vector<std::string> journal;

    PhysicsFixture() { Log::SetStderr(false); }
    ~PhysicsFixture() override { Log::SetStderr(true); }

    PhysicsWorld& World() { return physics.ActiveWorld(); }
    // Fixed steps straight on the world, with their contacts delivered: exact step counts.
    void FixedSteps(int n) {
        for (int i = 0; i < n; ++i) {
            World().Step(kDt);
            // Delivered after each step rather than once at the end, so the journal keeps the
            // contacts of each step apart and in order.
            World().DispatchContacts();
        }
    }
    // Whole engine frames of 1/60 s (two fixed steps each, once the first has passed).
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Step();
            engine.Frame();
        }
    }

    Object& Ground(float topY = 0.0f) {
        Object& o = engine.CreateObject("Ground");
        // The box is 1 high, so its centre sits half a unit under the wanted surface: topY 0 gives
        // a centre at -0.5.
        o.GetTransform().SetPosition({0, topY - 0.5f, 0});
        o.AddComponent<BoxCollider>(glm::vec3(200, 1, 200));
        return o;
    }
    Object& BoxBody(const std::string& name, glm::vec3 position, float mass = 1.0f, glm::vec3 size = glm::vec3(1)) {
        Object& o = engine.CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.AddComponent<BoxCollider>(size);
        o.AddComponent<Rigidbody>().SetMass(mass);
        return o;
    }
    ContactLog& Listen(Object& o) { return o.AddComponent<ContactLog>(&journal); }
    std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }
    // Matches whole entries only, so object and hook names must be given in full.
    size_t Count(const std::string& entry) const { return std::count(journal.begin(), journal.end(), entry); }
};

}  // namespace pm::testing
