#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Engine.h"

namespace pm::testing {

// Writes every hook it receives to the journal as "<name>:<hook>".
class Recorder : public Behaviour {
public:
    Recorder(std::vector<std::string>* journal, std::string name) : journal(journal), name(std::move(name)) {}
    std::vector<std::string>* journal;
    std::string name;
    bool recordLate = false, recordFixed = false;
    std::function<void(Recorder&)> onCreated, onEnabled, onSceneStart, onUpdate;

protected:
    void Note(const char* hook) { journal->push_back(name + ":" + hook); }
    void OnCreated() override {
        Note("created");
        if (auto hook = onCreated) hook(*this);  // a copy: the hook may clear itself
    }
    void OnEnabled() override {
        Note("enabled");
        if (auto hook = onEnabled) hook(*this);  // a copy: the hook may clear itself
    }
    void OnSceneStart() override {
        Note("start");
        if (auto hook = onSceneStart) hook(*this);  // a copy: the hook may clear itself
    }
    void Update() override {
        Note("update");
        if (auto hook = onUpdate) hook(*this);  // a copy: the hook may clear itself
    }
    void LateUpdate() override {
        if (recordLate) Note("late");
    }
    void FixedUpdate() override {
        if (recordFixed) Note("fixed");
    }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override { Note("destroyed"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "paused" : "resumed"); }
    void OnApplicationQuit() override { Note("quit"); }
};

// An engine on a stepped clock (1/60 s a frame) with a journal that test behaviours write to.
struct EngineFixture : ::testing::Test {
    StepClock clock;
    Engine engine{clock};
    std::vector<std::string> journal;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Step();
            engine.Frame();
        }
    }
    // Advances `seconds` of real time in frames of 1/60 s.
    void RunRealSeconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
    std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }

    Recorder& AddRecorder(Object& object, std::string name) {
        return object.AddComponent<Recorder>(&journal, std::move(name));
    }
};

}  // namespace pm::testing
