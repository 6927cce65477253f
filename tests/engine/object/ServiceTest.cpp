// Services reached by type, and callbacks bound to the life of their owner.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/object/EngineFixture.h"

namespace pm {
namespace {

struct Speedometer {
    int kmh = 0;
};

using ServiceTest = testing::EngineFixture;

TEST_F(ServiceTest, AProvidedServiceIsFoundByTypeUntilItIsWithdrawn) {
    Speedometer gauge;
    EXPECT_EQ(engine.FindService<Speedometer>(), nullptr);
    engine.Provide<Speedometer>(&gauge);
    EXPECT_EQ(engine.Service<Speedometer>(), &gauge);
    EXPECT_EQ(engine.FindService<Speedometer>(), &gauge);
    engine.Provide<Speedometer>(nullptr);
    EXPECT_EQ(engine.FindService<Speedometer>(), nullptr);
}

TEST_F(ServiceTest, AskingForAServiceNobodyProvidedStopsWithItsName) {
    EXPECT_DEATH(engine.Service<Speedometer>(), "fatal: no pm::\\(anonymous namespace\\)::Speedometer service is "
                                                "provided to the engine; provide it with Engine::Provide");
    Speedometer gauge;
    engine.Provide<Speedometer>(&gauge);
    engine.Provide<Speedometer>(nullptr);
    EXPECT_DEATH(engine.Service<Speedometer>(), "no pm::\\(anonymous namespace\\)::Speedometer service");
}

// A callback that others hold runs while its behaviour lives, and does nothing from the moment the
// behaviour is marked for destruction, through its destruction, to a reuse of its slot.
TEST_F(ServiceTest, ABoundCallbackRunsOnlyWhileItsOwnerLives) {
    std::vector<std::string> heard;
    Object& owner = engine.CreateObject("Owner");
    auto& behaviour = owner.AddComponent<testing::Recorder>(&journal, "owner");
    std::function<void(const std::string&)> held = behaviour.Bound([&](const std::string& what) { heard.push_back(what); });
    std::function<void()> counted = behaviour.Bound([&, calls = 0]() mutable { heard.push_back(std::to_string(++calls)); });

    held("alive");
    counted();
    counted();
    engine.Destroy(owner);
    held("marked");
    Frames(1);
    held("destroyed");
    engine.CreateObject("Newcomer").AddComponent<testing::Recorder>(&journal, "newcomer");
    held("slot reused");
    counted();
    EXPECT_EQ(heard, (std::vector<std::string>{"alive", "1", "2"}));
}

// An owner that is no component binds to an object it owns.
TEST_F(ServiceTest, ACallbackBoundToAnObjectEndsWithTheObject) {
    int calls = 0;
    Object& layer = engine.CreateObject("Layer");
    auto press = BindToLife(Ref<Object>(&layer), [&] { ++calls; });
    press();
    engine.DestroyImmediate(layer);
    press();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace pm
