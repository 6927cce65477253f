#pragma once
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/object/Time.h"
#include "engine/store/Store.h"
#include "game/core/GameManager.h"
#include "game/world/World.h"
#include "tests/support/TempDir.h"

namespace pm::testing {

// The game's services (store, tweens, sounds, the null renderer) on a stepped clock of 1/60 s, with
// a scene built by the test.
struct StartWorld : ::testing::Test {
    TempDir dir;
    std::unique_ptr<game::World> world;
    Engine* engine = nullptr;
    Store* store = nullptr;

    void SetUp() override {
        auto& gm = game::GameManager::Instance();
        gm.isSound = gm.isMusic = gm.isVibrate = true;
        gm.Mode = 1;
        game::WorldOptions options;
        options.dataFolder = dir.Path();
        world = std::make_unique<game::World>(std::move(options));
        engine = &world->GetEngine();
        store = &world->GetStore();
    }
    void Build(const std::function<void()>& build) { engine->BuildObjects(build); }
    Object& Make(const std::string& name, Object* parent = nullptr) {
        return engine->CreateObject(name, parent ? &parent->GetTransform() : nullptr);
    }
    void Frame() { world->Frame(); }
    // Frames of 1/60 s of real time until `seconds` have passed.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
    }
    double GameTime() const { return engine->GetTime().GameTime(); }
};

}  // namespace pm::testing
