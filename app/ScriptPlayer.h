#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/Script.h"

namespace pm {
class Application;
class Clock;
class Engine;
class Settings;
class Store;
}  // namespace pm

namespace pm::game {
class Backends;
class GameServices;
class World;
}  // namespace pm::game

namespace pm::app {

// What the script player drives and reads. The presentation steps (taps, keys, texts, screenshots)
// go through the input, UI and renderer when the game has them.
struct ScriptHost {
    Engine& engine;
    Store& store;
    Application& application;
    Clock& clock;  // the clock frames run on: real time for the script's waits and time-outs
    Settings& settings;  // what the autopilot step switches
    game::GameServices& services;  // the controls packages draw above every scene
    game::Backends& backends;      // input, UI and the renderer: taps, keys, texts, screenshots
};

// Plays a script against the running game, one frame at a time.
class ScriptPlayer {
public:
    enum class Status { Running, Passed, Failed };

    ScriptPlayer(Script script, game::World& world);

    // Called before every frame: carries out steps until one has to wait for frames to pass.
    Status BeforeFrame();
    // "FILE:LINE: STEP: what was seen", once failed.
    const std::string& Failure() const { return failure_; }
    // The script asked to quit (or ended): the game should stop after this frame.
    bool Finished() const { return next_ >= script_.steps.size(); }

private:
    // What a step says after one look: done, still waiting, or failed with what was seen.
    struct Outcome {
        enum Kind { Done, Waiting, Failed } kind;
        std::string seen;
    };
    Outcome Run(const ScriptStep& step);
    Outcome Check(bool holds, std::string seen) const;
    // A finger at the centre of the element NAME, or what stops it (no such element, covered...).
    Outcome Finger(const std::string& name, bool down);
    Outcome Key(const std::string& name, bool down);
    int64_t RealNow() const;
    double RealSecondsInStep() const;

    Script script_;
    ScriptHost host_;
    size_t next_ = 0;
    bool stepStarted_ = false;
    int64_t stepRealStart_ = 0;
    int64_t stepGameStart_ = 0;
    int64_t stepFramesLeft_ = 0;
    int stepPhase_ = 0;  // how far a step of several frames (tap, key, hold) has gone
    int64_t lastGameMicros_ = 0;
    int64_t lastGameChangeReal_ = 0;
    std::string failure_;
};

}  // namespace pm::app
