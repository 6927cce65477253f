#include "engine/ui/Shapes.h"

#include <cmath>

#include <gtest/gtest.h>

namespace pm::ui {
namespace {

glm::ivec4 Texel(const Bitmap& b, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * b.width + x) * 4;
    return {b.rgba[i], b.rgba[i + 1], b.rgba[i + 2], b.rgba[i + 3]};
}

TEST(Shapes, DistancesPaintCoverageThatIsSoftOnlyAtTheEdge) {
    using namespace shape;
    // A ring: a disc of radius 0.8 with a hole of 0.4, painted on 64 texels (32 texels a unit).
    auto ring = DistanceBitmap(64, [](glm::vec2 p) { return Cut(Circle(p, {0, 0}, 0.8f), Circle(p, {0, 0}, 0.4f)); });
    ASSERT_EQ(ring->width, 64);
    EXPECT_EQ(Texel(*ring, 32, 32).a, 0);     // the hole
    EXPECT_EQ(Texel(*ring, 51, 32).a, 255);   // x = 0.6: in the ring
    EXPECT_EQ(Texel(*ring, 0, 0).a, 0);       // outside
    EXPECT_EQ(Texel(*ring, 51, 32).r, 255);   // white: the image colour tints it
    // Texel 57 spans x = 0.78..0.81: the edge at 0.8 covers it by about a half.
    EXPECT_NEAR(Texel(*ring, 57, 32).a, 128, 40);

    EXPECT_FLOAT_EQ(Union(Box({0, 0}, {2, 0}, {1, 1}), Segment({0, 0}, {0, 3}, {0, 5}, 1)), 1.0f);
    EXPECT_NEAR(Polygon({0, 0}, {{-1, -1}, {1, -1}, {0, 1}}), -0.447f, 0.001f);
    // The upper half of a ring: on it at the top; below, the nearer of its two ends counts.
    EXPECT_NEAR(Arc({0, 1}, 1, 0.1f, 0, 3.14159f), -0.1f, 1e-5f);
    EXPECT_NEAR(Arc({0, -1}, 1, 0.1f, 0, 3.14159f), std::sqrt(2.0f) - 0.1f, 1e-5f);
}

TEST(Shapes, RoundedRectanglesKeepTheirCornersAndAreMadeOncePerSize) {
    auto plain = RoundedRectBitmap(40, 20, 8);
    EXPECT_EQ(Texel(*plain, 20, 10), glm::ivec4(255, 255, 255, 255));
    EXPECT_EQ(Texel(*plain, 0, 0).a, 0);  // cut by the corner's curve
    EXPECT_EQ(Texel(*plain, 2, 10).a, 255);  // the straight side reaches one texel from the edge
    EXPECT_EQ(plain, RoundedRectBitmap(40, 20, 8));
    EXPECT_NE(plain, RoundedRectBitmap(40, 20, 6));

    // With a rim the inside is shaded, darker toward the bottom, and the rim stays white.
    auto lit = RoundedRectBitmap(40, 40, 8, 4);
    EXPECT_EQ(Texel(*lit, 20, 2).r, 255);
    EXPECT_LT(Texel(*lit, 20, 8).r, Texel(*lit, 20, 32).r);
    EXPECT_LT(Texel(*lit, 20, 32).r, 255);

    const Sprite sliced = RoundedRectSprite(10, 0, 0.5f);
    EXPECT_EQ(sliced.border, glm::vec4(12));
    EXPECT_EQ(sliced.bitmap->width, 26);
    EXPECT_FLOAT_EQ(sliced.pixelsPerUnit, 0.5f);

    auto ring = RingBitmap(40, 40, 8, 4);
    EXPECT_EQ(Texel(*ring, 20, 20).a, 0);
    EXPECT_EQ(Texel(*ring, 20, 3).a, 255);
}

TEST(Shapes, AGradientRunsFromItsBottomColourToItsTopColour) {
    auto g = GradientBitmap({1, 0, 0, 1}, {0, 0, 1, 0.5f});
    EXPECT_EQ(Texel(*g, 0, 0), glm::ivec4(0, 0, 255, 128));
    EXPECT_EQ(Texel(*g, 1, g->height - 1), glm::ivec4(255, 0, 0, 255));
}

}  // namespace
}  // namespace pm::ui
