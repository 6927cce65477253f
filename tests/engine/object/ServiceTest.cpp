// Services reached by type.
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

}  // namespace
}  // namespace pm
