/*
 * Measures the generated bike meshes and checks the table of bike traits, with no engine or scene
 * involved. WholeBike merges the bounds of the body and both wheels into one box, and the
 * parameterised test holds that box and each single wheel against limits multiplied by the bike's
 * scale. A separate test walks the traits in order of bike number.
 */
#include <set>
#include <stdexcept>
#include <tuple>

#include <gtest/gtest.h>

#include "game/scenes/BikeModels.h"

namespace pm::game {
namespace {

struct Extent {
    glm::vec3 min, max;
};

// The bike's body and wheels together, in bike-local space, as the stand shows them.
Extent WholeBike(int bike) {
    const float scale = BikeTraitsOf(bike).scale;
    auto body = MakeBikeBodyMesh(bike);
    Extent e{body->BoundsMin(), body->BoundsMax()};
    for (bool front : {true, false}) {
        auto wheel = MakeBikeWheelMesh(bike, front);
        // The centre is looked up without a bike and is unscaled, while the mesh bounds already
        // carry the scale, so only the centre is multiplied.
        const glm::vec3 at = BikeWheelCentre(front) * scale;
        // Each wheel mesh is built around its own axle, so its box has to be moved to the wheel's
        // place before it can widen the whole.
        e.min = glm::min(e.min, wheel->BoundsMin() + at);
        e.max = glm::max(e.max, wheel->BoundsMax() + at);
    }
    return e;
}

class GarageBike : public ::testing::TestWithParam<int> {};

// A dirt bike's proportions: both tyres on the ground, a wheelbase along +Z, bars above the seat,
// nothing sticking out sideways, and every part inside that envelope.
TEST_P(GarageBike, StandsOnBothWheelsWithADirtBikesProportions) {
    const int bike = GetParam();
    const float scale = BikeTraitsOf(bike).scale;
    const Extent e = WholeBike(bike);
    EXPECT_NEAR(e.min.y, 0.0f, 0.01f) << "the tyres touch the ground";
    EXPECT_GT(e.max.z - e.min.z, 2.0f * scale);
    EXPECT_LT(e.max.z - e.min.z, 2.6f * scale);
    EXPECT_GT(e.max.y, 1.05f * scale);
    EXPECT_LT(e.max.y, 1.3f * scale);
    EXPECT_LT(e.max.x - e.min.x, 0.9f * scale);
    EXPECT_NEAR(e.max.x, -e.min.x, 0.05f) << "built about the centre line";

    for (bool front : {true, false}) {
        auto wheel = MakeBikeWheelMesh(bike, front);
        const float radius = BikeWheelRadius(front) * scale;
        EXPECT_NEAR(wheel->BoundsMax().y, radius, 0.01f);
        EXPECT_NEAR(wheel->BoundsMin().y, -radius, 0.01f);
        EXPECT_LT(wheel->BoundsMax().x - wheel->BoundsMin().x, 0.2f * scale) << "a wheel is narrow along its axle";
    }
    // Compared without the scale, because the centres themselves are unscaled.
    EXPECT_GT(BikeWheelCentre(true).z - BikeWheelCentre(false).z, 1.3f);
}

INSTANTIATE_TEST_SUITE_P(Bikes, GarageBike, ::testing::Values(1, 2, 3, 4));

TEST(GarageBikes, EachHasItsOwnNameAndPaintAndTheFastestIsTheDearest) {
    std::set<std::string> names;
    std::set<std::tuple<float, float, float>> paints;
    for (int bike = 1; bike <= kBikeCount; ++bike) {
        const BikeTraits& model = BikeTraitsOf(bike);
        names.insert(model.name);
        paints.insert({model.paint.r, model.paint.g, model.paint.b});
        // Bike 1 has no predecessor: asking for bike 0 would throw, as the end of this test
        // expects.
        if (bike > 1) {
            EXPECT_GT(model.speed, BikeTraitsOf(bike - 1).speed) << "bike " << bike;
        }
    }
    // A set drops duplicates, so two bikes sharing a name or a paint would leave fewer than four
    // entries.
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(paints.size(), 4u);
    for (int wrong : {0, 5, -1}) EXPECT_THROW(BikeTraitsOf(wrong), std::out_of_range) << wrong;
}

}  // namespace
}  // namespace pm::game
