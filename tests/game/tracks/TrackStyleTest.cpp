/*
 * Checks the friction and surface tables of the track style, then the pixels of the generated
 * textures. The pixel tests reduce an image to luminance, averaged over bands or compared between
 * rows, so they hold for the painted pattern without pinning exact colours. The lane test takes
 * its bands from RoadMesh::kLaneBorders, which ties the picture to the mesh.
 */
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include <gtest/gtest.h>

#include "game/tracks/TrackStyle.h"

namespace pm::tracks {
namespace {

TEST(TrackStyle, GripOfEachSurface) {
    struct Case {
        SurfaceId surface;
        float friction;
    };
    for (const Case& c : {Case{SurfaceId::Dirt, 1.0f}, Case{SurfaceId::PackedSnow, 0.5f}, Case{SurfaceId::Ice, 0.2f}})
        EXPECT_FLOAT_EQ(SurfaceFriction(c.surface), c.friction) << static_cast<int>(c.surface);
    // Ruts and loose snow are held only to their order against the surface beside them, so their
    // exact values can be tuned.
    EXPECT_LT(SurfaceFriction(SurfaceId::MudRut), SurfaceFriction(SurfaceId::Dirt));
    EXPECT_LT(SurfaceFriction(SurfaceId::LooseSnow), SurfaceFriction(SurfaceId::PackedSnow));
    // Lanes are strips 1 and 3 of the five; ice takes the whole road.
    EXPECT_EQ(StripSurface(TrackMode::Snow, 1, false), SurfaceId::PackedSnow);
    EXPECT_EQ(StripSurface(TrackMode::Snow, 2, false), SurfaceId::LooseSnow);
    EXPECT_EQ(StripSurface(TrackMode::Dirt, 3, false), SurfaceId::MudRut);
    EXPECT_EQ(StripSurface(TrackMode::Dirt, 0, false), SurfaceId::Dirt);
    EXPECT_EQ(StripSurface(TrackMode::Snow, 2, true), SurfaceId::Ice);
    EXPECT_EQ(TextureFor(TrackMode::Snow, SurfaceId::Ice), TextureKind::Ice);
    EXPECT_EQ(TextureFor(TrackMode::Dirt, SurfaceId::MudRut), TextureKind::DirtRoad);
    EXPECT_EQ(TextureFor(TrackMode::Snow, SurfaceId::Verge), TextureKind::SnowGround);
}

double Luminance(const TextureImage& t, int x, int y) {
    // Four bytes a pixel, row after row. The cast comes first so that the index is computed in
    // size_t. The weights add up to 1, which keeps the result within 0..255.
    const std::uint8_t* p = &t.rgba[(static_cast<size_t>(y) * t.width + x) * 4];
    return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
}

// Mean luminance of the columns between u0 and u1 across the road.
double Band(const TextureImage& t, double u0, double u1) {
    double sum = 0;
    int count = 0;
    // The right-hand column is left out: 0.2 to 0.4 of 128 pixels covers columns 25 to 50. The
    // band must span at least one column, or the division below has a count of 0.
    for (int x = static_cast<int>(u0 * t.width); x < static_cast<int>(u1 * t.width); ++x)
        for (int y = 0; y < t.height; ++y, ++count) sum += Luminance(t, x, y);
    return sum / count;
}

TEST(TrackStyle, RoadTexturesPaintTheirLanesWhereTheMeshHasThem) {
    for (TextureKind kind : {TextureKind::DirtRoad, TextureKind::SnowRoad}) {
        const TextureImage t = GenerateTexture(kind, 128);
        // The margin of 0.03, nearly 4 of the 128 columns, keeps the pixels next to a border out
        // of both means.
        const double lane = Band(t, RoadMesh::kLaneBorders[1] + 0.03, RoadMesh::kLaneBorders[2] - 0.03);
        const double crown = Band(t, RoadMesh::kLaneBorders[2] + 0.03, RoadMesh::kLaneBorders[3] - 0.03);
        // With a crown at 150 the lane must stay below 135.
        EXPECT_LT(lane, crown * 0.9) << t.name << ": the ruts or packed lanes are not darker";
    }
}

TEST(TrackStyle, TexturesAreRepeatableOpaqueAndTile) {
    for (TextureKind kind : {TextureKind::DirtRoad, TextureKind::DirtGround, TextureKind::SnowRoad,
                             TextureKind::SnowGround, TextureKind::Ice}) {
        const TextureImage a = GenerateTexture(kind, 64), b = GenerateTexture(kind, 64);
        ASSERT_EQ(a.rgba.size(), 64u * 64u * 4u);
        EXPECT_EQ(a.rgba, b.rgba) << a.name;
        // Alpha is every fourth byte, from index 3. The assert stops at the first bad pixel
        // instead of reporting thousands.
        for (size_t i = 3; i < a.rgba.size(); i += 4) ASSERT_EQ(a.rgba[i], 255);
        // Across the seam (last row to first) the picture changes no more than between neighbours.
        double seam = 0, inside = 0;
        for (int x = 0; x < 64; ++x) {
            seam += std::abs(Luminance(a, x, 63) - Luminance(a, x, 0));
            inside += std::abs(Luminance(a, x, 31) - Luminance(a, x, 32));
        }
        // The 64 allows one step of luminance per column, so a pair of nearly equal inner rows
        // does not make the limit too strict: an inside of 100 allows a seam below 264.
        EXPECT_LT(seam, inside * 2 + 64) << a.name << " does not tile along v";
    }
    EXPECT_NE(GenerateTexture(TextureKind::DirtGround, 32).rgba, GenerateTexture(TextureKind::SnowGround, 32).rgba);
    EXPECT_THROW(GenerateTexture(TextureKind::Ice, 8), std::invalid_argument);
    EXPECT_THROW(GenerateTexture(TextureKind::Ice, 4096), std::invalid_argument);
}

}  // namespace
}  // namespace pm::tracks
